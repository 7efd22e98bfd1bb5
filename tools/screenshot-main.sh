#!/usr/bin/env bash
# A picture of the main window after login, taken under a virtual X display
# over a fresh embedded database, with settings and data in a throw-away
# folder (the real user's are never touched).
#
#   tools/screenshot-main.sh [OUT.png] [--tab N] [--size WxH]
#       default OUT: build/main-window.png; N: the account screen's bottom tab;
#       WxH: the window's size (default: the program's own placement).
#   ZQX_SHOT_SCREEN=1024x768 picks the virtual display's size (default 1600x1000).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${ZQX_BUILD_DIR:-$ROOT/build}/bin"
OUT="$ROOT/build/main-window.png"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then OUT="$1"; shift; fi
OUT="$(realpath -m "$OUT")"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

DB="$WORK/db/ZQX3.FDB"
mkdir -p "$(dirname "$DB")"
"$BIN/Dunmeral" --embedded "$DB" >/dev/null

USER_ID="ADM"
PASSWORD="$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)x1"
printf '%s' "$PASSWORD" > "$WORK/password"
"$BIN/ZQXAdmin" --add-user "$USER_ID" --name "Ann Admin" --password-file "$WORK/password" --all-rights >/dev/null

xvfb-run -a -s "-screen 0 ${ZQX_SHOT_SCREEN:-1600x1000}x24" \
  "$BIN/ZQXMainWindowShot" --user "$USER_ID" --password "$PASSWORD" --out "$OUT" "$@"
echo "$OUT"

#pragma once
#include <QtGlobal>

namespace zqx::tools {

// The generator's source of chance. Written out here rather than taken from
// <random>, whose distributions may differ between standard libraries: the
// same seed must give the same agency on every build.
class SeededRandom
{
public:
    explicit SeededRandom(quint64 seed) : m_state(seed) {}

    // splitmix64: small, fast and good enough for test data.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0 <= result < n (n > 0).
    int below(int n) { return int(next() % quint64(n)); }
    // lo <= result <= hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True with the given chance in percent.
    bool percent(int chance) { return below(100) < chance; }

    template <typename T, int N>
    const T &pick(const T (&items)[N]) { return items[below(N)]; }

    // An index into `weights` drawn in proportion to them (their sum > 0).
    template <int N>
    int weighted(const int (&weights)[N])
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (int i = 0; i < N; ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
        return N - 1;
    }

private:
    quint64 m_state;
};

} // namespace zqx::tools

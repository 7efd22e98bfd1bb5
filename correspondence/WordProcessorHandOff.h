#pragma once
#include "correspondence/HandOffFiles.h"
#include "correspondence/LetterAccount.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// SetWPCommands: every printed letter, memo and mail merge leaves through
// here. The merge data is written, the template chosen by the user's letter
// style, and the letter goes either to our word processor ZQX_WP (six
// arguments) or, when "Word Processor" is "WORD", is merged here and opened
// with the desktop's program for it.
namespace zqx::correspondence {

enum DocumentKind : int {
    KindLetter = 1,    // a letter to the current account
    KindMailMerge = 2, // the caller wrote the merge data
    KindMemo = 3,      // inter-office memo
    KindMemberLetter = 10, // a letter to the current member
};

struct HandOffRequest
{
    int kind = KindLetter;
    LetterAccount account;   // the current account
    MergeRecipient member;   // kind 10: the member's first, last and salutation
    QString note;            // ActivityLogNote
    QString dataPath;        // the database file as the server knows it
    QString dbHost;
    bool lettersRight = false;
    QDate today = QDate::currentDate();
};

struct HandOffResult
{
    bool done = false;     // handed over (the word processor started, or the letter opened)
    QString folder;        // the hand-off folder of this letter
    QString program;       // ZQX_WP route: the program and its arguments
    QStringList arguments;
    QString mergedLetter;  // desktop route: the merged letter file
};

// The template for a kind and letter style: the letterhead one only when the
// style is exactly "letterhead". Letters use the user's own templates in
// "~/Documents/ZQX Templates/", memos the ones beside the programs.
QString templatePath(int kind, const QString &letterStyle);
// Where a template named in a hand-off is looked for when the path itself
// does not exist: the one of the same name shipped beside the programs.
QString shippedTemplatePath(const QString &templatePath);

// The merge-data row of the current account (kind 1) or member (kind 10).
MergeRecipient accountRecipient(const LetterAccount &account);
MergeRecipient memberRecipient(const LetterAccount &account, const MergeRecipient &member);

class WordProcessorHandOff
{
public:
    WordProcessorHandOff();

    // Starts a program detached with an argument list and the environment
    // given; returns an empty text, or why it could not start.
    std::function<QString(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)>
        start;
    // Opens a file with the desktop's program for it; 0 or an errno value.
    std::function<int(const QString &path)> openFile;

    HandOffResult SetWPCommands(const HandOffRequest &request);

    // The last hand-off's template and kind word, each in double quotes, for
    // the card file's own hand-off.
    QString WordProcessorTemplate;
    QString WordProcessorDocKind;

private:
    bool writeMergeData(const HandOffRequest &request, const QString &folder);
    HandOffResult startWordProcessor(const HandOffRequest &request, const QString &folder, const QString &templ,
                                     const QString &kindWord);
    HandOffResult mergeAndOpen(const HandOffRequest &request, const QString &folder, const QString &templ);
};

// The path of ZQX_WP beside the programs.
QString wordProcessorProgram();

} // namespace zqx::correspondence

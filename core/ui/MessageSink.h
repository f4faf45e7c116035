#pragma once
#include <QString>
#include <functional>

// Where the message boxes of TGeral go. The program shows real boxes; tests install a
// sink that records the texts and gives scripted answers, so no test blocks on a modal box.
class MessageSink {
public:
    enum class Kind { Info, Error, OkCancel, YesNo };
    virtual ~MessageSink() = default;
    // Returns the Windows button code: 1 OK, 2 Cancel, 6 Yes, 7 No.
    virtual int show(Kind kind, const QString &caption, const QString &text) = 0;
    // Loading window: open (or retitle) with a text, or close.
    virtual void loading(const QString &text) { (void)text; }
    virtual void loadingClosed() {}

    static MessageSink *current();
    static void install(MessageSink *sink);   // nullptr restores the program's own boxes
};

enum { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

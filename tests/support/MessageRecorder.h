/*
 * Replaces message boxes with a log while a test runs. The constructor installs the object, show()
 * notes the message and returns a button code at once, and the test then reads messages, texts()
 * or last().
 */
#pragma once
#include "core/ui/MessageSink.h"
#include <QStringList>
#include <QList>

namespace testsupport {

// Records every message box; questions are answered from a script (default: OK / Yes).
class MessageRecorder : public MessageSink {
public:
    struct Msg { Kind kind; QString text; };
    MessageRecorder() { install(this); }
    // Uninstalls only itself: a recorder installed later stays in place when this one goes.
    ~MessageRecorder() override { if (current() == this) install(nullptr); }

    int show(Kind kind, const QString &, const QString &text) override
    {
        messages.push_back({kind, text});
        if (kind == Kind::Info || kind == Kind::Error)
            return mrOk;
        // Info and Error have returned already and use up no answer: with one scripted code, an
        // Error followed by a YesNo gives mrOk, then that code.
        if (!answers.isEmpty())
            return answers.takeFirst();
        return kind == Kind::YesNo ? mrYes : mrOk;
    }
    void loading(const QString &text) override { loadingTexts << text; loadingOpen = true; }
    void loadingClosed() override { loadingOpen = false; }

    QStringList texts() const
    {
        QStringList t;
        for (const auto &m : messages) t << m.text;
        return t;
    }
    QString last() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear() { messages.clear(); }

    QList<Msg> messages;
    QList<int> answers;        // scripted button codes, used in order
    QStringList loadingTexts;
    bool loadingOpen = false;
};

} // namespace testsupport

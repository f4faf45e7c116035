#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

namespace testsupport {

// Runs f on the next modal window once its loop is running, so a test never waits on a dialog.
inline void QuandoModal(std::function<void(QWidget *)> f)
{
    auto *t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            f(w);
        }
    });
    t->start();
}

// Runs f on the next modal window, which must be a T (a picker); whatever f leaves open is closed, which
// answers nothing.
template <class T> void NoSeletor(std::function<void(T *)> f)
{
    QuandoModal([f](QWidget *w) {
        auto *p = qobject_cast<T *>(w);
        if (!p) {
            ADD_FAILURE() << "the modal window is not the expected picker";
            w->close();
            return;
        }
        f(p);
        if (p->isVisible())
            p->close();
    });
}

} // namespace testsupport

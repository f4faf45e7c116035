#pragma once
// What the PDF benchmarks share: the process's peak memory and the company logo they print.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <malloc.h>

namespace testsupport {

// A memory figure of this process from /proc/self/status ("VmHWM:", "VmRSS:"), in kB (0 where /proc is not
// there).
inline long memoriaKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray nome(campo);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(nome))
            return line.mid(nome.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Peak resident memory of this process, in kB.
inline long peakKb() { return memoriaKb("VmHWM:"); }

// Resident memory of this process now, in kB.
inline long rssKb() { return memoriaKb("VmRSS:"); }

// The process's peak memory starts again from what it holds now (the memory freed given back first), so the
// peak read next is that of the work done since.
inline void recomecaPico()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A small company logo, as the logo table keeps it.
inline QImage logoDaEmpresa()
{
    QImage logo(240, 110, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setBrush(QColor(9, 102, 169));
    p.drawEllipse(10, 10, 90, 90);
    p.setFont(QFont(QStringLiteral("Arial"), 28, QFont::Bold));
    p.drawText(QRect(110, 10, 130, 90), Qt::AlignCenter, QStringLiteral("Qor"));
    return logo;
}

} // namespace testsupport

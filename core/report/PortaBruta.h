#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Raw printing: bytes sent as they are to a printer port (a slip or matrix printer), or to a file that
// stands for one.
namespace report {

// The device a port name stands for. "LPT1".."LPT9", "COM1".."COM9" and "USB1".."USB9" name the
// workstation's printer ports (on Linux /dev/lp0.., /dev/ttyS0.. and /dev/usb/lp0..; on Windows the
// port itself); any other name is taken as the path of a device or of a file.
QString DispositivoDaPorta(const QString &porta);

// Text in the Windows ANSI code page (Windows-1252); a character it lacks becomes "?". Control
// characters (ESC, SI, form feed) pass as they are.
QByteArray TextoWindows1252(const QString &texto);
// The same, appended to `out`.
void AcrescentaWindows1252(QByteArray &out, QStringView texto);
// Each line in Windows-1252 followed by CR LF.
QByteArray LinhasWindows1252(const QStringList &linhas);

// Writes the bytes to the port, from its start, and closes it. The port must name an existing device
// or an existing file that may be written: any other name (nothing there, a folder, a read-only file)
// throws ReportError and no file is ever created.
void EscreveNaPorta(const QString &porta, const QByteArray &bytes);

} // namespace report

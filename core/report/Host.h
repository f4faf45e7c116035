#pragma once
#include <QString>

namespace report {

// What the report engine asks of the program around it. The program installs one at start-up;
// without one no matrix-printer port is configured and the preview's messages go to the log.
class Host {
public:
    virtual ~Host() = default;
    // Port of the matrix printer (a file or device path); empty when none is configured.
    virtual QString printerPort() const = 0;
    // Shows a message of the preview window to the user.
    virtual void message(const QString &text, bool error) const = 0;
};

void setHost(const Host *host);   // nullptr: none
const Host *host();

} // namespace report

#pragma once
#include <QString>

// MD5 digest of a password as 32 upper-case hex digits; characters outside ASCII count as '?'.
// The same digest is stored by the sibling systems, so its form must not change.
QString GeraMD5(const QString &texto);

#pragma once
#include <QString>

// MD5 digest of a password as 32 upper-case hex digits; characters outside ASCII count as '?'.
// The same digest is stored by the sibling systems, so its form must not change.
QString GeraMD5(const QString &texto);

// What a password box shows while a password is stored: neither the password nor its digest, which
// the program never reads. A box that still shows it leaves the stored password as it is.
QString SenhaGravadaNaCaixa();

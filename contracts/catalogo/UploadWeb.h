#pragma once
#include <QString>

class TIniFile;

// Client of the group web server's upload service ("adm/Upload.aspx" under the HTTPS base of the
// server's services): stores a file under a folder and a name, and deletes it again. The address is a
// setting ("Config.ini" [ServidorWeb] UrlServicos or Host); the service's key is the server's secret
// "SERVIDOR WEB - CHAVE DE UPLOAD" (the environment variable QUORVANE_CHAVE_UPLOAD stands in for a missing
// one). Plain HTTP is refused except
// on this machine's loopback address.
class TUploadWeb {
public:
    explicit TUploadWeb(const TIniFile *ini) : m_ini(ini) {}

    // Each throws std::runtime_error with the reason when the service cannot be reached or refuses.
    void Envia(const QString &arquivoLocal, const QString &pasta, const QString &nome);
    void Apaga(const QString &pasta, const QString &nome);

private:
    const TIniFile *m_ini;
};

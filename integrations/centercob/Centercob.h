#pragma once
// The exchanges with the collection agency: its FTP account (section [CENTERCOB] of "Config.ini"), the
// generation of a remittance file, writing and sending the chosen files, fetching the return files and
// processing one of them.
#include "core/net/FtpClient.h"
#include "integrations/centercob/Remessa.h"
#include "integrations/centercob/Retorno.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TIniFile;

namespace centercob {

// [CENTERCOB]: Host, Porta (21), Usuario, Senha, PassivoEnvio (0), PassivoRetorno (1), CertificadoCA.
// FTPS (AUTH TLS) is used whenever the server offers it.
struct TConfigCentercob {
    net::FtpConfig ftp;
    bool passivoEnvio = false;
    bool passivoRetorno = true;
    // Host, port, user and folders from "[CENTERCOB]" of the settings; the password from the server.
    static TConfigCentercob Le(const TIniFile *ini);
    // The message naming the first missing setting (host, user, password); empty when none is missing.
    QString FaltaConfiguracao() const;
    net::FtpConfig envio() const;
    net::FtpConfig retorno() const;
};

using Registro = std::function<void(const QString &)>;

// Pending changes by kind ('I', 'A', 'C').
struct TPendentes {
    int novas = 0, alteradas = 0, canceladas = 0;
    int total() const { return novas + alteradas + canceladas; }
};
TPendentes LePendentes();

// Groups every pending change into a new file (one call); its id.
int GeraArquivo();

// The chosen files' records, card data read with the secrets key.
QList<TArquivoRemessa> LeArquivos(const QList<int> &ids, const QString &chaveSegredos);

// Writes the chosen files into a folder (owner-only) as their records are read, a batch of rows at a time,
// without holding a whole file; `gravado` is told each file (id, name, full path) once it is complete on
// disk. A failure throws; the file being written then is left out, the ones told already stay.
using ArquivoGravado = std::function<void(int idArquivoCobranca, const QString &nome, const QString &caminho)>;
void GravaArquivos(const QList<int> &ids, const QString &chaveSegredos, const QString &pasta, const ArquivoGravado &gravado);
// Marks a file sent (server time; the security codes it carried are erased).
void MarcaEnviado(int idArquivoCobranca);

// Saves the chosen files into a folder, each marked sent once written; the paths written.
QStringList SalvaArquivos(const QList<int> &ids, const QString &chaveSegredos, const QString &pasta);

struct TResultadoEnvio {
    QStringList enviados;   // names uploaded and marked sent
    QStringList falhos;     // names not sent (left unsent)
};
// Writes the chosen files into the work folder (owner-only), uploads each to "/Enviados", marks each one
// sent right after its own upload succeeded, and removes the local copies. A failed connection stops the
// sending: the files not yet sent stay unsent. Without the server's settings it throws net::NaoConfigurado
// before anything is read or contacted.
TResultadoEnvio EnviaArquivos(const QList<int> &ids, const QString &chaveSegredos, const TConfigCentercob &cfg,
                              const QString &pastaTrabalho, const Registro &log);

// A return file fetched or opened: its local path and its remote name (empty for a local file).
struct TArquivoRetorno {
    QString origem;         // "FTP" or "Local"
    QString local;
    QString remoto;
};
// Downloads the "*.txt" and then the "*.txt.ret" files of "/Recebidos" into a folder, without renaming
// them. An error ends its pass, logged "ERRO: ". Without the server's settings it throws net::NaoConfigurado.
QList<TArquivoRetorno> BaixaRetornos(const TConfigCentercob &cfg, const QString &pasta, const Registro &log);

// How the processing of one file ended.
struct TProcessamento {
    enum Situacao { Processado, JaProcessado, Invalido, Erro } situacao = Erro;
    QString mensagem;       // the error's text (Invalido, Erro)
    TResultadoRetorno resultado;
};
// Processes one return file in one transaction; after the commit, a fetched file is renamed on the
// server to its name + ".ok" (a failure there is logged, the file stays recorded).
TProcessamento ProcessaRetorno(const TArquivoRetorno &arq, const TConfigCentercob &cfg, const Registro &log);

} // namespace centercob

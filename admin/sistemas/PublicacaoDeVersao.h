#pragma once
#include "admin/sistemas/VersaoSistema.h"
#include "core/ui/Avisos.h"

#include <QString>
#include <QStringList>
#include <functional>

class TEnvioArquivo;
class TIniFile;

// Release settings of this workstation (Config.ini): the repositories' root folder, the system's folder
// under it, the folder of the packager (empty: found on the search path) and the system's packager
// configuration (a CPackConfig.cmake), plus the installer's base name from the system's row.
struct TConfiguracaoPublicacao {
    QString PastaRaizSVN;
    QString nmPastaSistema;
    QString PastaDoProgramaInnoSetup;
    QString ArquivoDeProjetoInnoSetup;
    QString nmArquivoInstalador;

    // Reads the settings of the program's section and of the system's own section.
    static TConfiguracaoPublicacao Le(TIniFile &ini, const QString &secaoPrograma, const QString &nmSistema,
                                      const QString &nmArquivoInstalador);
    QString PastaDoSistema() const;
};

// Result of running an outside program.
struct TSaidaProcesso {
    bool iniciou = false;
    int codigoSaida = -1;
    QString saida;       // standard output and error together
    bool sucesso() const { return iniciou && codigoSaida == 0; }
};

// The release of a version: update and commit the working copy (git, with a tag of the version),
// build the installer package (CPack), sign it with the releaser's Ed25519 key and upload it (FTP),
// recording the installer's SHA-256 and signature.
// Every step writes its progress through Log; each can run alone, in any order.
class TPublicacaoDeVersao {
public:
    TConfiguracaoPublicacao Config;
    TNumeroVersao Numero;
    QString Notas;
    std::function<void(const QString &)> Log;
    // Where the steps speak to the user (the program's boxes by default).
    TAvisos *Avisos = &TAvisos::Programa();

    // Each step returns false after showing its message when a setting is missing or the step fails.
    bool AtualizaSVN();
    bool ComitaSVN();
    bool GeraInstalador();
    // Signs the version number, the package's digest and Parametros together with ArquivoChavePrivada and
    // uploads the package; on success Sha256 and Assinatura hold the digest and signature and, with a saved
    // version, both are recorded. Nothing is uploaded unsigned.
    bool EnviaParaFTP(TEnvioArquivo &envio, int idVersaoSistema);

    // The releaser's private key (PEM file); it never goes to the database.
    QString ArquivoChavePrivada;
    QString Parametros;   // the installer's arguments recorded with the version (dsParametros)
    QString Sha256;
    QString Assinatura;

    QString NomeDoInstalador() const;     // base name _ v1 _ v2 _ v3 _ v4
    QString PastaDeSaida() const;         // "Output/" beside the packager configuration
    QString ArquivoDoInstalador() const;  // the package found in the output folder; empty when none
    static constexpr const char *PastaRemota = "qor/downloads/";

    // Runs a program with an argument list (never through a shell) and waits for its end.
    static TSaidaProcesso Executa(const QString &programa, const QStringList &argumentos, const QString &pastaDeTrabalho);
    static QString Sha256DoArquivo(const QString &arquivo);
    // The notes as one line of the version-control log.
    static QString NotasEmUmaLinha(const QString &notas);

private:
    void AdicionaLog(const QString &texto);
    void Separador();
    bool validaRepositorio();
};

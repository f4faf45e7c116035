#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TGeral;

// A published version of the running system (segVersaoSistema).
struct VersaoSistema {
    QString nnVersao;                // "1.2.3.4"
    bool flVersaoMinima = false;
    QString dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino, dsParametros, dsSHA256Instalador;
    QString dsAssinaturaInstalador;  // Ed25519 signature of version, installer digest and arguments (base64)
    bool PossuiUltimaObrigatoria = true;   // the running version already reaches the minimum
};

// The comparable value of a version: the four parts padded to two digits and read as one number;
// -1 when a part is missing or outside 0..99.
qint64 ValorDaVersao(const QStringList &partes);

enum class DecisaoAtualizacao { Nenhuma, Perguntar, Obrigatoria };
DecisaoAtualizacao DecideAtualizacao(const std::optional<VersaoSistema> &v);

// Looks for newer versions of the running program, downloads the installer (HTTPS, certificates
// verified, from the configured update host when there is one), checks it against the SHA-256 recorded
// with the version and the release's Ed25519 signature of version, digest and arguments together (public
// key beside the executable), and only then starts it.
class Atualizador {
public:
    explicit Atualizador(TGeral &ctx);

    std::optional<VersaoSistema> ProcuraNovaVersao();
    QList<VersaoSistema> UltimasVersoes();   // the two newest active versions, newest first

    // Whether the login may continue; "obrigatoria" tells whether the update found was mandatory.
    // instaladorIniciado is set when the installer was started: the program must end.
    bool VerificaAtualizacao(bool &obrigatoria);
    // Menu commands "Instalar Última Versão" (true) and "Instalar Penúltima Versão" (false).
    void InstalaVersao(bool ultima);

    // Status line and progress of the download (the login window shows them).
    std::function<void(const QString &)> mensagem;
    std::function<void(qint64, qint64)> progresso;
    // Starts the installer; by default a detached process that receives the session in its environment.
    std::function<bool(const QString &, const QStringList &)> executa;

    QString pastaDownload;           // the program's folder in the user's local application data
    // "Config.ini" [Atualização]: Host, the only host an https installer may come from (empty: any), and
    // ChavePublica, the public key's PEM file (default: "quorvane-atualizacao.pub" beside the executable).
    QString hostAtualizacao;
    QString arquivoChavePublica;
    int esperaObrigatoriaMs = 2000;
    bool instaladorIniciado = false;

    static constexpr const char *ArquivoChavePublicaPadrao = "quorvane-atualizacao.pub";

    // A download source the program accepts: HTTPS (on `host` only, when one is given), or HTTP on this
    // machine only.
    static bool EnderecoPermitido(const QUrl &url, const QString &host = QString());
    // The installer's path inside the download folder (never outside it).
    QString ArquivoInstalador(const QString &destino) const;

private:
    enum class Resultado { Executado, FalhaDownload, Recusado, SemArquivo };
    Resultado instala(const VersaoSistema &v, bool obrigatoria, bool comProgresso);
    bool BaixaInstalador(const QString &endereco, QByteArray &dados, bool comProgresso);
    bool AssinaturaConfere(const QString &arquivo, const VersaoSistema &v, QString &motivo) const;
    qint64 versaoAtual() const;
    void avisa(const QString &texto);

    TGeral &m_ctx;
};

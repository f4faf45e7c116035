#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// A four-part version number (major first), each part 0 to 99.
struct TNumeroVersao {
    int v1 = 0, v2 = 0, v3 = 0, v4 = 0;

    bool valida() const;
    // The eight-digit comparable value (1.2.13.4 -> 1021304, written 01021304); -1 when a part is out of range.
    int comparavel() const;
    QString texto() const;           // "1.2.13.4"
    QString textoSublinhado() const; // "1_2_13_4", as installer file names carry it
    // The next number: the last part plus one, carrying into the previous part after 99.
    TNumeroVersao proxima() const;
    static std::optional<TNumeroVersao> deTexto(const QString &texto);
    bool operator==(const TNumeroVersao &o) const { return v1 == o.v1 && v2 == o.v2 && v3 == o.v3 && v4 == o.v4; }
};

// What the update check does with the newest active version above the running one.
enum class TDecisaoAtualizacao { Nenhuma, Perguntar, Obrigatoria };

// encontrada: the newest active version above the running one (none: nothing to install);
// maiorMinima: the system's highest version marked minimum, active or not.
TDecisaoAtualizacao DecideAtualizacao(const TNumeroVersao &executando, const std::optional<TNumeroVersao> &encontrada,
                                      bool encontradaEhMinima, const std::optional<TNumeroVersao> &maiorMinima);

// Replaces "<v1>".."<v4>" (any letter case) by the parts of the number.
QString AplicaMascaraVersao(const QString &modelo, const TNumeroVersao &numero);

// One row of segVersaoSistema.
struct TDadosVersao {
    int idVersaoSistema = 0;
    int idSistema = 0;
    QString dsVersao;
    QDate dtLancamento;
    bool flAtiva = false;
    bool flVersaoMinima = false;
    TNumeroVersao numero;
    QString dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino, dsParametros, dsWebOrigem1, dsWebOrigem2;
    QString dsSha256Instalador;
    QString dsAssinaturaInstalador;   // Ed25519 signature of the installer (base64)
};

// The models of a system (segSistema) from which new versions take their addresses.
struct TModelosSistema {
    QString dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino, dsParametros, dsWebOrigem1, dsWebOrigem2;
};

// Versions of a system: reads and writes through the version procedures.
class TVersaoSistema {
public:
    static constexpr int TamanhoMaximoNotas = 2000;

    static QList<TDadosVersao> Lista(int idSistema);   // highest number first
    static std::optional<TDadosVersao> Le(int idVersaoSistema);
    // The number proposed for a new version: the highest plus one, or 1.0.0.0 without versions.
    static TNumeroVersao PropoeNumero(int idSistema);
    // A new version built from the system's models: optional and inactive until the administrator says otherwise.
    static TDadosVersao NovaVersao(int idSistema, const TModelosSistema &modelos, const TNumeroVersao &numero,
                                   const QDate &dtLancamento);
    // Rebuilds the five addresses of a new version from the models (the installer parameters are copied).
    static void AplicaModelos(TDadosVersao &v, const TModelosSistema &modelos);

    // Empty on success, otherwise the message for the user.
    static QString Valida(const TDadosVersao &v);
    static int Inclui(TDadosVersao &v);                 // returns the new key (also set into v)
    static void Altera(const TDadosVersao &v);
    static QString Exclui(const TDadosVersao &v);
    static QString Ativa(const TDadosVersao &v, bool ativa);
    static void DefineMinima(int idVersaoSistema);
    // Records the uploaded installer's SHA-256 and its release signature (both required).
    static void RegistraInstalador(int idVersaoSistema, const QString &sha256, const QString &assinatura);
};

#pragma once
// The follow-up list of signature sends: its filters, its query (within the user's visible branches), the
// regional and branch choices, the holder of a send dialog and the download of a signed document.
#include "documents/signature/ConfigAssinatura.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

namespace db { class Query; }

namespace assinatura {

enum StatusFiltro { sfNaoEnviado = 0, sfAberto, sfAssinado, sfCancelado, sfContrato, sfTodosEnviados };
enum DataFiltro { dfQualquer = 0, dfAguardando, dfCadastrado, dfStatus };

struct FiltroAssinaturas {
    int idUsuario = 0;
    int idFilialUsuario = 0;          // the own branch (a user without a visibility list sees only it)
    int idRegional = 0;              // 0: all
    int idFilial = 0;                // 0: all
    int filtroData = dfQualquer;
    QDate dtIni, dtFim;              // inclusive; the query takes the day after the end
    int idPlataforma = 0;            // 0: all, 1 ClickSign, 2 ForSign
    int status = sfNaoEnviado;
    int cdContrato = 0;              // status "CONTRATO"
    bool preContrato = false;
    bool flagAssinatura = true;      // only contracts marked for electronic signature
};

struct LinhaAcompanhamento {
    int idContrato = 0, idVenda = 0, idFilial = 0, idPlataforma = 0, nnAssinatura = 0;
    QString cdContrato, dtAdesao, nmCliente, cdFoneSMS, dsEmail, dsStatus, dtStatus, dtCadastro, dtAguardaAssinatura,
        nmFilial, keyDocumento1;
    bool enviada() const { return idPlataforma > 0; }
};

// The list's SQL text and its bound values.
QString SqlAcompanhamento(const FiltroAssinaturas &f, QVariantMap &params);
// Runs the list (the query stays open in `q` for the diagnosis file) and returns its lines, texts trimmed.
QList<LinhaAcompanhamento> MontaAcompanhamento(const FiltroAssinaturas &f, db::Query &q);

// Active regionals and branches the user sees (the own branch's when the user has no visibility list).
QList<QPair<int, QString>> RegionaisVisiveis(int idUsuario, int idFilialUsuario);
QList<QPair<int, QString>> FiliaisVisiveis(int idUsuario, int idFilialUsuario, int idRegional);

// The holder of a send: name, e-mail, SMS phone, formatted document, birth date "dd/MM/yyyy".
struct Titular {
    bool achado = false;
    QString nmCliente, dsEmail, cdFoneSMS, cdCPF, dtNascimento;
    bool PessoaFisica = true;
};
// Two-service dialog: contract (any person) or sale with the sale id.
Titular CarregaTitular(const QString &cdContrato, bool preContrato, const QString &idVenda);
// Single-service dialog: natural persons only; a 1900-01-01 or 1899-12-30 birth date reads as empty.
Titular CarregaTitularPessoaFisica(const QString &cdContrato, bool preContrato, const QString &idVenda);
// Branch of a contract or of the latest sale of that code (0 when none).
int FilialDoContrato(const QString &cdContrato, bool preContrato);
// "000.000.000-00" of the digits of a CPF.
QString FormataCPF(const QString &cpf);

// ---------------------------------------------------------------- download of the signed document

// A name the service gave, reduced to a plain file name (no folders, no characters a path or a shell
// gives meaning to); "documento" when nothing is left.
QString NomeArquivoSeguro(const QString &nome);

struct ResultadoDownload {
    QString arquivo;    // the file saved; empty when nothing was saved
    QString erro;       // the message to show; empty when none
};
// Downloads the signed document of a send into `pasta`: ClickSign (platform 1) its signed file,
// ForSign (any other) the operation's zip named code_key_name.zip.
ResultadoDownload BaixaDocumentoAssinado(const ConfigAssinatura &cfg, int idPlataforma, const QString &cdContrato,
                                         const QString &keyDocumento1, const QString &pasta);

} // namespace assinatura

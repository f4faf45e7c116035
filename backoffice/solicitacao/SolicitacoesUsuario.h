#pragma once
// "Solicitações do Usuário": the sale and contract requests that concern the logged user, read in one
// statement (the union of the two kinds) with the list's filters bound as values, and the rules the list
// applies to a row (its status icon, its sort keys).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace db { class Connection; }

namespace backoffice {

// "Filtrar por".
enum OpcaoFiltroUsuario {
    fuNaoAtendidas = 0,
    fuAtendidas = 1,
    fuReanalise = 2,
    fuRejeitadas = 3,
    fuAtendidoSemImpressao = 4,
    fuTodas = 5,
    fuContrato = 6
};

struct FiltroSolicitacoesUsuario {
    int idUsuario = 0;
    int opcao = fuNaoAtendidas;
    int idOperacao = 0;             // 0: every kind
    int idRegional = 0;             // 0: every regional
    int idFilial = 0;               // 0: every branch
    QDate inicio, fim;              // the period (options 0 to 5); an invalid date leaves it open
    QString contrato;               // option 6
};

struct LinhaSolicitacaoUsuario {
    int idSolicitacao = 0;
    int idOperacao = 0;
    int idContrato = 0;
    int idContratoVenda = 0;
    int idVenda = 0;
    bool venda = false;             // a sale request (cpdOperacao.flSolicitacao = 0)
    QDateTime dtSolicitacao, dtAdesao, dtAtendida, dtRetorno;
    QString cdContrato, nmFilialAdministrativa, nmFilial, nmOperacao, dsDetalhes, dsStatusAssinatura;
    QString nmFilialUsuarioSolicita, nmUsuarioSolicita, AdesaoPaga, nmStatus, flAte;
    QDate dtFinalizado;
    int idPosVendaStatus = 0;
    int idPosVenda = 0;
    int VevevTelemarketingComercial = 0;
    int nnAssinaturaEletronica = 0;
    int qtRejeicoes = 0;
    int qtdCarneImpresso = 0;
    int idStatus = 0;               // the derived status (icon)
    int idUsuarioPreContrato = 0;
    bool flNaoPermiteAuditagemSolicitacaoUsuario = false;
};

// The statement of the list (named parameters, every value bound).
QString ConsultaSolicitacoesUsuario();
QVariantMap ParametrosSolicitacoesUsuario(const FiltroSolicitacoesUsuario &f);
QList<LinhaSolicitacaoUsuario> LeSolicitacoesUsuario(db::Connection *conn, const FiltroSolicitacoesUsuario &f);

// The status icon of a row: the request's derived status, an attended sale counting as printed by the
// branch once its booklet was printed.
int StatusDaLinha(const LinhaSolicitacaoUsuario &l);

// "Status Assinatura": "NÃO ENVIADA" when the contract has no signature status but takes an electronic
// signature, else the latest status.
QString StatusAssinatura(const LinhaSolicitacaoUsuario &l);

// The sort key of a cell: date-times for the caption, "Data Adesão" and "Data Atendida" (a blank counts as
// 01/01/1900 08:00), an integer for "Contrato" (a blank before every number), case-blind text otherwise.
QVariant ChaveOrdenacao(int coluna, const QString &texto);

} // namespace backoffice

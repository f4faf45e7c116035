#pragma once
// The after-sales audit call's work over the session, without widgets: the sale's data the call shows,
// its lists, the script's topics and texts, the stored answers, and the finish in one transaction
// (record, history, commissions, answers, indications).
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class TSessaoUsuario;
namespace db { class Connection; }

namespace aftersales {

// One row of the sale as the call shows it.
struct DadosClientePosVenda {
    bool encontrado = false;
    QString nmCliente, dsEndereco, cdTelefones, dsFoneSMS, dsPontoRef, dsComplemento, dsEmail, dsOBS;
    QString enderecoAgencia;
    QVariant vlPago, vlPagoEfetivacao;
    double vlPagoVenda = 0;
    QDateTime dtPago;                  // adhesion invoice's payment; invalid while unpaid
    int nnDiaPgto = 0;
    QDateTime dtCarencia;
    QString Pag;                       // payment form: "Cob. Domicilio", "Boleto", "Recorrência", "Débito", "Carnê"
    QString nmFuncionario;
    QString cdContrato, nmTipoVenda, nmFilial, nmPromocao;
    int idTipoVenda = 0;
    QDateTime dtVenda;
    int QtdComissao = 0;
    int idPosVenda = 0, idPosVendaStatus = 0;
    int idContrato = 0;
    int qtDependentes = 0;
    int qtdCarencia = 0;
    int idFilial = 0;
};

struct ServicoPosVenda { QString dsServico; bool titular = false; };
struct DependentePosVenda { QString nmDependente, dsServicos; };
struct BeneficiarioPosVenda { QString nmBeneficiario, nmResponsavel, dsCobertura; };
struct TopicoPosVenda { QString nmTopico; int idPerguntaPosVenda = 0; int resposta = -1; };   // -1 none, 0 Não, 1 Sim
struct StatusPosVendaItem { int idPosVendaStatus = 0; QString nmStatus; };
struct IndicacaoPosVenda { int idIndicacao = 0; QString nmIndicacao, dsContatos; };   // id 0: added in this call
struct RespostaPosVenda { int idPerguntaPosVenda = 0; bool flResposta = false; QString dsObservacao; QVariant vlNota; };

// The stored state of a record the call loads back.
struct RespostasGravadas {
    int idPosVendaStatus = 0;
    QDateTime dtPrevisaoEntregaKit;
    QString dsObsAuditoria, dsObsRejeicao;
    QList<RespostaPosVenda> respostas;   // first stored answer per question, by question
};

DadosClientePosVenda LeDadosCliente(db::Connection &c, int idVenda);
QList<ServicoPosVenda> LeServicos(db::Connection &c, int idVenda);
QList<DependentePosVenda> LeDependentes(db::Connection &c, int idVenda);
QList<BeneficiarioPosVenda> LeBeneficiarios(db::Connection &c, int idVenda, const QString &nmCliente);
QList<TopicoPosVenda> LeTopicos(db::Connection &c, int idScript, int idPosVenda);
// The script's message texts by topic id (8 welcome .. 13 rating); the last message read wins.
QMap<int, QString> LeTextosScript(db::Connection &c, int idScript);
QList<StatusPosVendaItem> LeStatus(db::Connection &c, bool somentePresencial);
RespostasGravadas LeRespostas(db::Connection &c, int idPosVenda);
QList<IndicacaoPosVenda> LeIndicacoes(db::Connection &c, int idPosVenda);
int StatusDoRegistro(db::Connection &c, int idPosVenda);

// Every occurrence of `variavel`, in any case, replaced by `valor`.
QString SubstituiVariavel(const QString &texto, const QString &variavel, const QString &valor);
// Free places for dependants: the warning text, empty when none is free.
QString AvisoVagasDependentes(int maxDependentes, int qtDependentes);

// The unread notifications of a sale as one text; empty when there is none.
QString TextoNotificacoes(db::Connection &c, int idVenda);

// The writes of one call; each raises on a refusal (Retorno -1) or a server error.
void MarcaAtendimento(db::Connection &c, int idVenda, bool emAtendimento);
void MarcaKinbox(db::Connection &c, int idVenda, bool kinbox);
void MarcaNotificacoesLidas(db::Connection &c, int idVenda);
void GravaResposta(db::Connection &c, int idPosVenda, const RespostaPosVenda &r);
// Writes the indications without id and stores the new ids in them.
void GravaIndicacoes(db::Connection &c, int idPosVenda, QList<IndicacaoPosVenda> &indicacoes);

// What "Finalizar" writes.
struct FinalizacaoPosVenda {
    int idVenda = 0, idPosVenda = 0;
    int idStatus = 0, idStatusAnterior = 0;
    QDateTime dtIniciado;
    QVariant dtPrevisaoEntregaKit;     // null when no kit date
    QString dsObsAuditoria, dsObsRejeicao;
    int QtdComissao = 0;               // commissions the sale had when the call was loaded
};

// Record, history and, for status 1 when the record answered 1 and the sale had no commission when the
// call was loaded nor has one now (read with its record locked), the seller's commissions. Runs inside the caller's transaction.
// Answers the commission rows written.
int GravaFinalizacao(db::Connection &c, const TSessaoUsuario &sessao, const FinalizacaoPosVenda &f);

} // namespace aftersales

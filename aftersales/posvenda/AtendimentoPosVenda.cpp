/*
 * Reads what the after-sales call on a sale needs and writes its outcome. The Le functions turn
 * query rows into plain structs or lists, keyed by the sale (idVenda), its after-sales record
 * (idPosVenda) or the script. The Marca and Grava functions go through stored procedures.
 * GravaFinalizacao closes the cycle: it updates the record, adds a history line and, for an
 * audited sale, writes the commissions. No state is kept between calls; everything runs on the
 * connection passed in, so the caller's transaction covers it.
 */
#include "aftersales/posvenda/AtendimentoPosVenda.h"

#include "aftersales/posvenda/StatusPosVenda.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QRegularExpression>

namespace aftersales {

namespace {

// Decodes as UTF-8 because some literals carry accents, such as the dependants notice.
QString Tx(const char *s) { return QString::fromUtf8(s); }

// Values travel as named parameters, never pasted into the SQL. Passing &c keeps the read on the
// caller's connection, which the locking read in GravaFinalizacao relies on.
std::unique_ptr<db::Query> consulta(db::Connection &c, const char *sql, const QVariantMap &p)
{
    return db::NovaQuery(QString::fromUtf8(sql), &c, p);
}

} // namespace

// The inner join on comPosVenda means a sale without an after-sales record gives no row, just like
// an unknown sale; encontrado is set only when a row came back. The lateral joins with limit 1
// keep the result to one service and one invoice of each type, so a sale with several services is
// not multiplied. The waiting period is decided in order: a promotion that zeroes it gives 0, a
// reduced one gives its own nnQtdDias, and only then does the age band count.
DadosClientePosVenda LeDadosCliente(db::Connection &c, int idVenda)
{
    // One row of the sale: its plan service, adhesion and effectuation invoices, branch address, seller,
    // promotion and the waiting period of the client's age band (90 days when none).
    auto q = consulta(c, R"(
select VE.nmCliente,
       coalesce(VE.dsEndereco, '') || ', Nº ' || coalesce(VE.nnNumero::text, '') || ', ' || coalesce(VE.nmBairro, '') || ', '
           || coalesce(VE.nmCidade, '') as dsEndereco,
       VE.cdTelefones, VE.dsFoneSMS, VE.dsPontoRef, VE.dsComplemento, VE.dsEmail, VE.dsOBS,
       trim(coalesce(LO.nmLogradouro, '')) || ' Nº ' || trim(coalesce(FI.nnEndereco::text, '')) || ', '
           || trim(coalesce(LO.nmBairro, '')) || ', ' || trim(coalesce(LO.nmCidade, '')) as enderecoAgencia,
       case when FV.idFormaPagamento = 2 then FA.vlFatura else FA.vlPago end as vlPago,
       FE.vlPago as vlPagoEfetivacao,
       coalesce(case when FV.idFormaPagamento = 2 then FA.vlFatura else FA.vlPago end, 0) + coalesce(FE.vlPago, 0) as vlPagoVenda,
       FA.dtPago, VE.nnDiaPgto, CC.dtCarencia,
       case when VE.flDomicilio then 'Cob. Domicilio' when VE.flGeraBoleto then 'Boleto'
            when VE.flGeraRecorrencia then 'Recorrência' when VE.flGeraDebito then 'Débito' else 'Carnê' end as Pag,
       FS.nmFuncionario, VE.cdContrato, VE.idTipoVenda, TV.nmTipoVenda, FI.nmFilial, PR.nmPromocao, VE.dtVenda, VE.idFilial,
       (select count(*) from comComissao CO
          join cntContrato CX on CX.idContrato = CO.idContrato
         where CX.cdContrato = VE.cdContrato and CO.dtAdesao::date = VE.dtVenda::date and CO.idTipoVenda = VE.idTipoVenda
           and CO.idFilial = VE.idFilial and CO.idServico = SV.idServico) as QtdComissao,
       PV.idPosVenda, PV.idPosVendaStatus, CC.idContrato, SE.qtDependentes,
       case when PR.flZeraCarencia then 0
            when PR.flCarenciaReduzida then PR.nnQtdDias
            else coalesce((select AC.qtDiasCarencia from cntCarencia AC
                            where AC.idTipoContrato = TV.idTipoContrato and AC.idServico = SV.idServico
                              and fnCalculaIdade(VE.dtNascimento::date, current_date) between AC.nrIdadeDe and AC.nrIdadeAte
                            order by AC.idCarencia limit 1), 90) end as qtdCarencia
  from comVenda VE
  left join cntContrato CC on CC.cdContrato = VE.cdContrato
  left join comPromocaoVendaCarenciaValorAdesao PR on PR.idPromocao = VE.idPromocao
  left join comTipoVenda TV on TV.idTipoVenda = VE.idTipoVenda
  join comPosVenda PV on PV.idVenda = VE.idVenda
  left join lateral (select SV.* from comServicoVenda SV join cntServico S on S.idServico = SV.idServico and S.flUnico
                      where SV.idVenda = VE.idVenda order by SV.idServicoVenda limit 1) SV on true
  left join cntServico SE on SE.idServico = SV.idServico
  left join dbFolha.folFuncionario FS on FS.idFuncionario = SV.idFuncionario
  left join lateral (select FV.idFormaPagamento, FA.* from comFaturaVenda FV
                       join cntFatura FA on FA.idFatura = FV.idFatura and not FA.flExcluida and FA.idTipoFatura = 14
                      where FV.idVenda = VE.idVenda order by FA.idFatura limit 1) FA on true
  left join lateral (select FA.idFormaPagamento) FV on true
  left join tbgFilial FI on FI.idFilial = VE.idFilial
  left join vwEndereco LO on LO.idLogradouro = FI.idLogradouro
  left join lateral (select FE.* from comFaturaVenda FV2
                       join cntFatura FE on FE.idFatura = FV2.idFatura and not FE.flExcluida and FE.idTipoFatura = 2
                      where FV2.idVenda = VE.idVenda order by FE.idFatura limit 1) FE on true
 where VE.idVenda = :v)",
                      {{Tx("v"), idVenda}});
    DadosClientePosVenda d;
    if (q->isEmpty())
        return d;
    q->first();
    auto t = [&](const char *f) { return q->fieldByName(QString::fromLatin1(f)).asString(); };
    auto i = [&](const char *f) { return q->fieldByName(QString::fromLatin1(f)).asInteger(); };
    d.encontrado = true;
    d.nmCliente = t("nmCliente");
    d.dsEndereco = t("dsEndereco");
    d.cdTelefones = t("cdTelefones");
    d.dsFoneSMS = t("dsFoneSMS");
    d.dsPontoRef = t("dsPontoRef");
    d.dsComplemento = t("dsComplemento");
    d.dsEmail = t("dsEmail");
    d.dsOBS = t("dsOBS");
    d.enderecoAgencia = t("enderecoAgencia");
    // These two stay QVariant so that a missing invoice or payment remains null instead of turning
    // into 0. With idFormaPagamento 2 the adhesion amount is the invoiced value, not the paid one.
    d.vlPago = q->value(Tx("vlPago"));
    d.vlPagoEfetivacao = q->value(Tx("vlPagoEfetivacao"));
    // The query adds both amounts with nulls as 0: an adhesion of 50 and no effectuation invoice
    // gives 50.
    d.vlPagoVenda = q->fieldByName(Tx("vlPagoVenda")).asFloat();
    // A null date leaves the member as constructed, so an unpaid invoice is not shown with a
    // made-up date. dtCarencia follows the same rule.
    if (!q->fieldByName(Tx("dtPago")).isNull())
        d.dtPago = q->fieldByName(Tx("dtPago")).asDateTime();
    d.nnDiaPgto = i("nnDiaPgto");
    if (!q->fieldByName(Tx("dtCarencia")).isNull())
        d.dtCarencia = q->fieldByName(Tx("dtCarencia")).asDateTime();
    d.Pag = t("Pag");
    d.nmFuncionario = t("nmFuncionario");
    d.cdContrato = t("cdContrato");
    d.idTipoVenda = i("idTipoVenda");
    d.nmTipoVenda = t("nmTipoVenda");
    d.nmFilial = t("nmFilial");
    d.nmPromocao = t("nmPromocao");
    d.dtVenda = q->fieldByName(Tx("dtVenda")).asDateTime();
    // Commissions already found for the same contract, sale day, sale type, branch and service.
    // GravaFinalizacao writes none when the count it receives is above zero.
    d.QtdComissao = i("QtdComissao");
    d.idPosVenda = i("idPosVenda");
    d.idPosVendaStatus = i("idPosVendaStatus");
    d.idContrato = i("idContrato");
    d.qtDependentes = i("qtDependentes");
    d.qtdCarencia = i("qtdCarencia");
    d.idFilial = i("idFilial");
    return d;
}

// titular is true when the service has a comServicoCliente row without a dependant, meaning the
// client himself is covered. Services come in the order they were added to the sale.
QList<ServicoPosVenda> LeServicos(db::Connection &c, int idVenda)
{
    auto q = consulta(c, R"(
select S.dsServico,
       exists (select 1 from comServicoCliente SC where SC.idVenda = SV.idVenda and SC.idServico = SV.idServico
                  and SC.idDependenteVenda is null) as titular
  from comServicoVenda SV
  join cntServico S on S.idServico = SV.idServico
 where SV.idVenda = :v
 order by SV.idServicoVenda)",
                      {{Tx("v"), idVenda}});
    QList<ServicoPosVenda> r;
    for (q->first(); !q->eof(); q->next())
        r.append({q->fieldByName(Tx("dsServico")).asString().trimmed(), q->fieldByName(Tx("titular")).asBoolean()});
    return r;
}

QList<DependentePosVenda> LeDependentes(db::Connection &c, int idVenda)
{
    auto q = consulta(c, R"(
select D.nmDependente, fnServicosDependenteVenda(D.idDependenteVenda, D.idVenda) as dsServicos
  from comDependenteVenda D
 where D.idVenda = :v and not D.flExcluido
 order by D.idDependenteVenda)",
                      {{Tx("v"), idVenda}});
    QList<DependentePosVenda> r;
    for (q->first(); !q->eof(); q->next())
        r.append({q->fieldByName(Tx("nmDependente")).asString().trimmed(), q->fieldByName(Tx("dsServicos")).asString()});
    return r;
}

// Lists the beneficiaries not marked as excluded, sorted by name. nmCliente is needed because a
// beneficiary tied to no dependant belongs to the client.
QList<BeneficiarioPosVenda> LeBeneficiarios(db::Connection &c, int idVenda, const QString &nmCliente)
{
    auto q = consulta(c, R"(
select B.nmDependenteCobertura, D.nmDependente, CO.nmCobertura, B.vlPorcentagem
  from comDependenteCobertura B
  left join comDependenteVenda D on D.idDependenteVenda = B.idDependenteVenda
  left join cntCobertura CO on CO.idCobertura = B.idCobertura
 where B.idVenda = :v and not B.flExcluido
 order by B.nmDependenteCobertura)",
                      {{Tx("v"), idVenda}});
    QList<BeneficiarioPosVenda> r;
    for (q->first(); !q->eof(); q->next()) {
        BeneficiarioPosVenda b;
        b.nmBeneficiario = q->fieldByName(Tx("nmDependenteCobertura")).asString().trimmed();
        // The left join leaves nmDependente null when there is no dependant, and the client's name
        // takes its place.
        b.nmResponsavel = q->fieldByName(Tx("nmDependente")).isNull() ? nmCliente
                                                                       : q->fieldByName(Tx("nmDependente")).asString().trimmed();
        // Two fixed decimals: coverage "Funeral" at 50 becomes "Funeral | 50.00".
        b.dsCobertura = q->fieldByName(Tx("nmCobertura")).asString().trimmed() + Tx(" | ")
                        + QString::number(q->fieldByName(Tx("vlPorcentagem")).asFloat(), 'f', 2);
        r.append(b);
    }
    return r;
}

// Combines the script's topics with the answers already stored for idPosVenda, keeping the
// script's order. The subquery takes the stored answer with the lowest id, the same one
// LeRespostas picks, so both views of a question agree.
QList<TopicoPosVenda> LeTopicos(db::Connection &c, int idScript, int idPosVenda)
{
    auto q = consulta(c, R"(
select T.nmTopico, T.idPerguntaPosVenda,
       (select case when R.flResposta then 1 else 0 end from comRespostaPosVenda R
         where R.idPosVenda = :p and R.idPerguntaPosVenda = T.idPerguntaPosVenda
         order by R.idRespostaPosVenda limit 1) as resposta
  from comPosVendaTopicoScript T
 where T.idScript = :s
 order by T.nnOrdem, T.idRegistro)",
                      {{Tx("s"), idScript}, {Tx("p"), idPosVenda}});
    QList<TopicoPosVenda> r;
    for (q->first(); !q->eof(); q->next()) {
        TopicoPosVenda t;
        t.nmTopico = q->fieldByName(Tx("nmTopico")).asString();
        t.idPerguntaPosVenda = q->fieldByName(Tx("idPerguntaPosVenda")).asInteger();
        // Three states: -1 for no stored answer, 0 for no and 1 for yes. The case in the query
        // turns a stored answer whose flResposta is null into 0, so null here means that no answer
        // row exists.
        t.resposta = q->fieldByName(Tx("resposta")).isNull() ? -1 : q->fieldByName(Tx("resposta")).asInteger();
        r.append(t);
    }
    return r;
}

// Maps each topic to one question text. A topic with several questions keeps the last one in query
// order, since each assignment replaces the one before; a topic without a text gets no key, so
// look it up with value() or contains().
QMap<int, QString> LeTextosScript(db::Connection &c, int idScript)
{
    auto q = consulta(c, R"(
select TS.idTopico, P.nmPergunta
  from tbgTopicoScript TS
  join tbgTopico T on T.idTopico = TS.idTopico
  left join tbgQuestionario Q on Q.idTopicoScript = TS.idTopicoScript
  left join tbgPerguntas P on P.idPergunta = Q.idPergunta
 where TS.idScript = :s
 order by TS.idTopicoScript, Q.nnSequencia, Q.idQuestionario)",
                      {{Tx("s"), idScript}});
    QMap<int, QString> r;
    for (q->first(); !q->eof(); q->next())
        if (!q->fieldByName(Tx("nmPergunta")).isNull())
            r[q->fieldByName(Tx("idTopico")).asInteger()] = q->fieldByName(Tx("nmPergunta")).asString();
    return r;
}

// With somentePresencial false the first condition is true for each row and the whole table comes
// back; with true, only rows with flPresencialConfirmar remain. The cast gives the parameter a
// definite boolean type.
QList<StatusPosVendaItem> LeStatus(db::Connection &c, bool somentePresencial)
{
    auto q = consulta(c, R"(
select idPosVendaStatus, nmStatus from comPosVendaStatus
 where not cast(:p as boolean) or flPresencialConfirmar
 order by idPosVendaStatus)",
                      {{Tx("p"), somentePresencial}});
    QList<StatusPosVendaItem> r;
    for (q->first(); !q->eof(); q->next())
        r.append({q->fieldByName(Tx("idPosVendaStatus")).asInteger(), q->fieldByName(Tx("nmStatus")).asString().trimmed()});
    return r;
}

// Reads the record's own fields and its answers in one query. The lateral join is an inner one, so
// a record without answers gives no rows and the status, date and notes also keep their defaults.
// distinct on, with its order by, keeps the lowest idRespostaPosVenda for each question.
RespostasGravadas LeRespostas(db::Connection &c, int idPosVenda)
{
    RespostasGravadas g;
    auto q = consulta(c, R"(
select PV.idPosVendaStatus, PV.dtPrevisaoEntregaKit, PV.dsObsAuditoria, PV.dsObsRejeicao,
       R.idPerguntaPosVenda, R.flResposta, R.dsObservacao, R.vlNota
  from comPosVenda PV
  join lateral (select distinct on (R.idPerguntaPosVenda) R.*
                  from comRespostaPosVenda R where R.idPosVenda = PV.idPosVenda
                 order by R.idPerguntaPosVenda, R.idRespostaPosVenda) R on true
 where PV.idPosVenda = :p
 order by R.idPerguntaPosVenda)",
                      {{Tx("p"), idPosVenda}});
    for (q->first(); !q->eof(); q->next()) {
        // The record's fields repeat on each row, so assigning them again in the loop writes the
        // same values.
        g.idPosVendaStatus = q->fieldByName(Tx("idPosVendaStatus")).asInteger();
        if (!q->fieldByName(Tx("dtPrevisaoEntregaKit")).isNull())
            g.dtPrevisaoEntregaKit = q->fieldByName(Tx("dtPrevisaoEntregaKit")).asDateTime();
        g.dsObsAuditoria = q->fieldByName(Tx("dsObsAuditoria")).asString();
        g.dsObsRejeicao = q->fieldByName(Tx("dsObsRejeicao")).asString();
        RespostaPosVenda r;
        r.idPerguntaPosVenda = q->fieldByName(Tx("idPerguntaPosVenda")).asInteger();
        r.flResposta = q->fieldByName(Tx("flResposta")).asBoolean();
        r.dsObservacao = q->fieldByName(Tx("dsObservacao")).asString();
        // Kept as QVariant so that an answer without a score stays null and goes back as null
        // through GravaResposta.
        r.vlNota = q->value(Tx("vlNota"));
        g.respostas.append(r);
    }
    return g;
}

// The ids loaded here are what later makes GravaIndicacoes skip these entries.
QList<IndicacaoPosVenda> LeIndicacoes(db::Connection &c, int idPosVenda)
{
    auto q = consulta(c, "select idIndicacao, nmIndicacao, dsContatos from comPosVendaIndicacoes where idPosVenda = :p order by idIndicacao",
                      {{Tx("p"), idPosVenda}});
    QList<IndicacaoPosVenda> r;
    for (q->first(); !q->eof(); q->next())
        r.append({q->fieldByName(Tx("idIndicacao")).asInteger(), q->fieldByName(Tx("nmIndicacao")).asString(),
                  q->fieldByName(Tx("dsContatos")).asString()});
    return r;
}

// Asks the table for the current status, which may have changed since LeDadosCliente or
// LeRespostas loaded it.
int StatusDoRegistro(db::Connection &c, int idPosVenda)
{
    return db::Volte(Tx("select idPosVendaStatus from comPosVenda where idPosVenda = :p"), Tx("idPosVendaStatus"),
                     {{Tx("p"), idPosVenda}}, 0, &c)
        .toInt();
}

// Works on a copy because QString::replace changes the string in place. Every occurrence is
// replaced, ignoring case, and variavel is matched as plain text, not as a pattern.
QString SubstituiVariavel(const QString &texto, const QString &variavel, const QString &valor)
{
    QString r = texto;
    return r.replace(variavel, valor, Qt::CaseInsensitive);
}

// A limit of 5 with 3 dependants announces 2 places. At or above the limit the result is a null
// string, so callers can test isEmpty() to hide the notice.
QString AvisoVagasDependentes(int maxDependentes, int qtDependentes)
{
    if (qtDependentes >= maxDependentes)
        return QString();
    return Tx("* AVISAR DE ESPAÇO PARA DEPENDENTES *") + Tx(" | ") + QString::number(maxDependentes - qtDependentes)
           + Tx(" Vaga(s) disponível(eis).");
}

// Joins the sale's unread notices, oldest first, into one text; with none unread the result is
// empty. The left join keeps a notice even when its author is not found in tbgPessoa.
QString TextoNotificacoes(db::Connection &c, int idVenda)
{
    auto q = consulta(c, R"(
select P.nmPessoa, N.dtRegistro, N.dsMensagem
  from comPosVendaNotificacao N
  left join tbgPessoa P on P.idPessoa = N.idUsuarioRegistro
 where N.idVenda = :v and not N.flLida
 order by N.dtRegistro, N.idPosVendaNotificacao)",
                      {{Tx("v"), idVenda}});
    QStringList blocos;
    // Lines end in a bare carriage return. Each block closes with two and join adds a third, which
    // sets the notices apart.
    for (q->first(); !q->eof(); q->next())
        blocos << Tx("Cadastrado Por: ") + q->fieldByName(Tx("nmPessoa")).asString().trimmed() + QLatin1Char('\r') + Tx("Data: ")
                      + q->fieldByName(Tx("dtRegistro")).asDateTime().toString(Tx("dd/MM/yyyy")) + QLatin1Char('\r')
                      + Tx("Mensagem: ") + q->fieldByName(Tx("dsMensagem")).asString() + Tx("\r\r");
    return blocos.join(QLatin1Char('\r'));
}

// Sets or clears the mark that the sale is being attended. GravaFinalizacao also passes
// flAtendimento as false, so finishing needs no separate call to clear it.
void MarcaAtendimento(db::Connection &c, int idVenda, bool emAtendimento)
{
    db::StoredProc sp(Tx("SPUcomPosVendaAtendimento"), &c);
    sp.executa({{Tx("idVenda"), idVenda}, {Tx("flAtendimento"), emAtendimento}, {Tx("Retorno"), QVariant(), db::ParamDir::Out}});
}

void MarcaKinbox(db::Connection &c, int idVenda, bool kinbox)
{
    db::StoredProc sp(Tx("SPUcomPosVendaKinkBox"), &c);
    sp.executa({{Tx("idVenda"), idVenda}, {Tx("flKinbox"), kinbox}, {Tx("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Takes only the sale, no notice id. TextoNotificacoes selects notices with flLida false, so fetch
// the text before calling this.
void MarcaNotificacoesLidas(db::Connection &c, int idVenda)
{
    db::StoredProc sp(Tx("SPUcomPosVendaNotificacao_Lida"), &c);
    sp.executa({{Tx("idVenda"), idVenda}, {Tx("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Sends one answer per call; the caller loops over the questions.
void GravaResposta(db::Connection &c, int idPosVenda, const RespostaPosVenda &r)
{
    db::StoredProc sp(Tx("SPIcomRespostaPosVenda"), &c);
    // Set before executa so that this text is in place when the procedure runs.
    sp.setMensagemRecusa(Tx("Falha ao salvar resposta."));
    sp.executa({{Tx("idPosVenda"), idPosVenda},
                {Tx("idPerguntaPosVenda"), r.idPerguntaPosVenda},
                {Tx("flResposta"), r.flResposta},
                {Tx("dsObservacao"), r.dsObservacao},
                {Tx("vlNota"), r.vlNota},
                {Tx("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Takes the list by reference because the new ids are written back into it. With ids 7 and 0 only
// the second entry is inserted; once it has its id, saving the same list again inserts nothing.
void GravaIndicacoes(db::Connection &c, int idPosVenda, QList<IndicacaoPosVenda> &indicacoes)
{
    db::StoredProc sp(Tx("SPIcomPosVendaIndicacoes"), &c);
    for (IndicacaoPosVenda &i : indicacoes) {
        // A positive id means the entry is already stored. Changes made to its name or contacts
        // are not sent.
        if (i.idIndicacao > 0)
            continue;
        const QVariantMap r = sp.executa({{Tx("idIndicacao"), QVariant(), db::ParamDir::Out},
                                          {Tx("nmIndicacao"), i.nmIndicacao},
                                          {Tx("dsContatos"), i.dsContatos},
                                          {Tx("idPosVenda"), idPosVenda},
                                          {Tx("Retorno"), QVariant(), db::ParamDir::Out}});
        i.idIndicacao = r.value(Tx("idIndicacao")).toInt();
    }
}

// Returns how many commissions were written, so 0 is also the normal result for any status other
// than audited. The caller should have a transaction open on c: the row lock taken below lasts
// only until the transaction ends, and the inserts must happen while it is held.
int GravaFinalizacao(db::Connection &c, const TSessaoUsuario &sessao, const FinalizacaoPosVenda &f)
{
    // Only psAuditado gives the record a finishing date and lets the code go on to the
    // commissions.
    const bool audita = f.idStatus == psAuditado;
    db::StoredProc up(Tx("SPUcomPosVenda2"), &c);
    // The finishing date comes from the server, not the workstation clock, and is null for other
    // statuses. Notes are trimmed, and blank ones are stored as null rather than as empty text.
    const QVariantMap r = up.executa({{Tx("idVenda"), f.idVenda},
                                      {Tx("idUsuario"), sessao.idUsuario},
                                      {Tx("dtIniciado"), f.dtIniciado},
                                      {Tx("dtFinalizado"), audita ? QVariant(sessao.DataServidor(&c)) : QVariant()},
                                      {Tx("flAtendimento"), false},
                                      {Tx("idPosVendaStatus"), f.idStatus},
                                      {Tx("dtPrevisaoEntregaKit"), f.dtPrevisaoEntregaKit},
                                      {Tx("dsObsAuditoria"), f.dsObsAuditoria.trimmed().isEmpty() ? QVariant() : QVariant(f.dsObsAuditoria.trimmed())},
                                      {Tx("dsObsRejeicao"), f.dsObsRejeicao.trimmed().isEmpty() ? QVariant() : QVariant(f.dsObsRejeicao.trimmed())},
                                      {Tx("Retorno"), QVariant(), db::ParamDir::Out}});
    const int retornoRegistro = r.value(Tx("Retorno")).toInt();

    db::StoredProc hist(Tx("SPIcomPosVendaHistorico"), &c);
    // The history line is written before the early returns below, so each status change is
    // recorded whether or not commissions follow. A previous status of 0 or less goes in as null.
    hist.executa({{Tx("idRegistro"), QVariant(), db::ParamDir::Out},
                  {Tx("idPosVenda"), f.idPosVenda},
                  {Tx("idUsuario"), sessao.idUsuario},
                  {Tx("idStatusAnterior"), f.idStatusAnterior > 0 ? QVariant(f.idStatusAnterior) : QVariant()},
                  {Tx("idStatusNovo"), f.idStatus},
                  {Tx("dsObservacao"), QVariant()},
                  {Tx("Retorno"), QVariant(), db::ParamDir::Out}});

    // f.QtdComissao was counted before this call, so it only spares the work in the plain case.
    // The count that decides is taken again below, under the lock.
    if (!audita || retornoRegistro != 1 || f.QtdComissao > 0)
        return 0;
    // Read with the record locked: two calls concluding the same sale write its commissions once.
    auto q = consulta(c, R"(
select fnQtdComissaoVenda(PV.idVenda) as qtd
  from comPosVenda PV where PV.idVenda = :v for update of PV)",
                      {{Tx("v"), f.idVenda}});
    // A second call waits on the locked row until the first one commits, then counts the
    // commissions written by it and leaves here.
    if (q->isEmpty() || q->fieldByName(Tx("qtd")).asInteger() > 0)
        return 0;
    // Calculated only after the count has passed; each row returned holds the data of one
    // commission to insert.
    auto linhas = consulta(c, "select * from fnComissoesPosVenda(:v)", {{Tx("v"), f.idVenda}});
    db::StoredProc sp(Tx("SPIcomComissao"), &c);
    int gravadas = 0;
    for (linhas->first(); !linhas->eof(); linhas->next()) {
        // Hands the column over as a QVariant, so null ids and amounts reach the procedure as
        // null. The fields read with asFloat, asInteger or asBoolean are sent as definite typed
        // values instead.
        auto v = [&](const char *campo) { return linhas->value(QString::fromLatin1(campo)); };
        const QVariantMap rc = sp.executa({
            {Tx("idComissao"), QVariant(), db::ParamDir::Out},
            {Tx("idVendaPreContrato"), f.idVenda},
            {Tx("idContrato"), v("idContrato")},
            {Tx("idTipoVenda"), v("idTipoVenda")},
            {Tx("idFilial"), v("idFilial")},
            {Tx("dtAdesao"), v("dtAdesao")},
            {Tx("vlAdesao"), v("vlAdesao")},
            {Tx("vlServico"), v("vlServico")},
            {Tx("idServico"), v("idServico")},
            {Tx("idFuncionario"), v("idFuncionario")},
            {Tx("idCargoNivel"), v("idCargoNivel")},
            {Tx("idUsuario"), sessao.idUsuario},
            {Tx("idFuncionarioSuperior"), v("idFuncionarioSuperior")},
            {Tx("nnPontuacao"), linhas->fieldByName(Tx("nnPontuacao")).asFloat()},
            {Tx("QtdFaturaVencida"), linhas->fieldByName(Tx("QtdFaturaVencida")).asInteger()},
            {Tx("idCarreira"), v("idCarreira")},
            {Tx("flVendaBalcao"), linhas->fieldByName(Tx("flVendaBalcao")).asBoolean()},
            {Tx("flVendedorRotativo"), linhas->fieldByName(Tx("flVendedorRotativo")).asBoolean()},
            {Tx("idCargoNivelSupervisor"), v("idCargoNivelSupervisor")},
            {Tx("idVendaJazigo"), QVariant()},
            {Tx("idFuncionarioSucre"), v("idFuncionarioSucre")},
            {Tx("idFuncionarioGecom"), v("idFuncionarioGecom")},
            {Tx("flVendaADM"), linhas->fieldByName(Tx("flVendaADM")).asBoolean()},
            {Tx("idFuncionarioGerente"), v("idFuncionarioGerente")},
            {Tx("flPremiaTaxaVendaAditivo"), linhas->fieldByName(Tx("flPremiaTaxaVendaAditivo")).asInteger() == 1},
            {Tx("Retorno"), QVariant(), db::ParamDir::Out},
        });
        // Only rows the procedure confirms with 1 are counted: three rows returning 1, 0 and 1
        // give 2.
        if (rc.value(Tx("Retorno")).toInt() == 1)
            ++gravadas;
    }
    return gravadas;
}

} // namespace aftersales

/*
 * Lists and settles the invoices of the clinic plan, whose contracts and pre-contract sales sit in
 * a second database. The query builders choose between the two by preContrato and return text for
 * the caller to bind. A settlement run commits each invoice on the main connection, checks on the
 * health plan's connection that it reads as paid, ties it to the run's single payment and then
 * passes it to the frame for authentication. The two connections share no transaction, so an
 * invoice can stay settled when registering its documents fails; the order of steps and the error
 * texts are built around that. The run's state lives in Dados and lasts as long as the process
 * object.
 */
#include "cashdesk/baixa/BaixaCliniTavoro.h"

#include "core/Conexoes.h"
#include "core/DM.h"
#include "core/ServicosPrograma.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <stdexcept>

namespace cashdesk {

namespace {

// toStdString writes UTF-8 and textoDoErroClinica reads what() back as UTF-8, so accented text
// survives being thrown, caught and thrown again.
[[noreturn]] void falhaClinica(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

QString textoDoErroClinica(const std::exception &e)
{
    // The database error is tested first because it carries its text as a QString; other
    // exceptions fall back to what().
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace

db::Connection &ConexaoTavoroSaude()
{
    // The connection belongs to the data module, so without one there is nothing to open. The
    // failure is a DbError, which textoDoErroClinica can turn into text for the user. The returned
    // reference must not be used after the data module is gone.
    if (!DM)
        throw db::DbError(QStringLiteral("A conexão com o banco da CliniTavoro não está disponível."));
    AbreConexaoTavoroSaude(DM->AdoConecctionTavoroSaude, *db::mainConnection(), ConfiguracaoDoPrograma());
    return DM->AdoConecctionTavoroSaude;
}

QString SqlDadosCliniTavoro(bool preContrato)
{
    // Both branches return the same column names, so the page can read either result with the same
    // code. In pre-contract mode idContrato holds the sale's id, and name, address and documents
    // come from the sale itself. The branch is an inner join here, so a sale whose idFilial has no
    // match returns no row.
    if (preContrato)
        return QStringLiteral("select CO.idVenda as idContrato, CO.cdContrato, CO.dtVenda as dtAdesao,"
                              " CO.dsPontoRef as dsComplementoReside, CO.nnNumero as nnEnderecoReside,"
                              " CO.nmCliente as nmPessoa, CO.dsEndereco as nmLogradouro, '' as nmEstado,"
                              " 'PRE-CONTRATO' as nmStatus,"
                              " coalesce(dbTavoroSaude.formatarCelular(CO.dsFoneSMS), '') as cdFoneSMS,"
                              " CO.cdTelefones, CO.dtNascimento, CO.cdRG, CO.cdCPF, CO.nmBairro, CO.nmCidade"
                              " from dbTavoroSaude.comVenda CO"
                              " join dbTavoroSaude.tbgFilial FI on CO.idFilial = FI.idFilial"
                              " where CO.idVenda = :id");
    // The adhesion view and the person are inner joins, so a contract missing from either has no
    // header at all. Address, branch and status may be missing and then give nulls.
    return QStringLiteral("select CO.idContrato, CO.cdContrato, CA.dtNovaAdesao as dtAdesao,"
                          " CO.dsComplementoReside, CO.nnEnderecoReside, PE.nmPessoa, LR.nmLogradouro, LR.nmEstado,"
                          " ST.nmStatus, coalesce(dbTavoroSaude.formatarCelular(PE.cdFoneSMS), '') as cdFoneSMS,"
                          " PE.cdTelefones, PE.dtNascimento, PE.cdRG, PE.cdCPF, LR.nmBairro, LR.nmCidade"
                          " from dbTavoroSaude.cntContrato CO"
                          " join dbTavoroSaude.vwContratoAdesao CA on CO.idContrato = CA.idContrato"
                          " join dbTavoroSaude.vwPessoa PE on CO.idPessoa = PE.idPessoa"
                          " left join dbTavoroSaude.vwEndereco LR on CO.idLogradouroReside = LR.idLogradouro"
                          " left join dbTavoroSaude.tbgFilial FI on CO.idFilial = FI.idFilial"
                          " left join dbTavoroSaude.cntStatus ST on CO.idStatus = ST.idStatus"
                          " where CO.idContrato = :id");
}

QString SqlFaturasAbertasCliniTavoro(bool preContrato)
{
    // The discount parameter is a fraction, not a percentage: with 0.10 an invoice of 150.00 gives
    // vlComDesconto 135.00. A missing row or a null value counts as 0, which leaves the amount
    // unchanged.
    const QString pr = QStringLiteral("coalesce((select P.vlReal from dbTavoroSaude.cntParametro P"
                                      " where P.idParametro = 8808), 0)");
    // A pre-contract sale has no discount, so flDesconto is 0 and vlComDesconto equals the invoice
    // value. The test on :agora filters nothing while a time is bound; it keeps the parameter in
    // the statement, so both modes are bound alike. The typed null gives idAcordo the integer type
    // it needs as a column.
    if (preContrato)
        return QStringLiteral("select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.idTipoFatura,"
                              " 0 as flDesconto, F.vlFatura as vlComDesconto, null::integer as idAcordo"
                              " from dbTavoroSaude.cntFatura F"
                              " join dbTavoroSaude.comFaturaVenda FC on F.idFatura = FC.idFatura"
                              " join dbTavoroSaude.comVenda C on FC.idVenda = C.idVenda"
                              " where C.idVenda = :id and F.dtPago is null and not F.flExcluida"
                              " and cast(:agora as timestamp) is not null"
                              " order by F.dtVencimento, F.dtVencimentoOriginal, F.idFatura");
    // The first matching "when" decides, so the due date counts only for plan invoices that passed
    // all the exclusions above it. An invoice due on the 10th keeps flDesconto 1 through that day,
    // up to midnight at the start of the 11th. vlComDesconto is worked out for each row whatever
    // the flag says, so the caller must look at flDesconto before using it. The left join on
    // cntFaturaNegociacao with the null test drops invoices that have a negotiation row.
    return QStringLiteral("select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.idTipoFatura, F.idAcordo,"
                          " case when not F.flPlano then 0"
                          "      when CA.dtNovaAdesao >= '2023-05-01' then 0"
                          "      when coalesce(C.idStatusAdimplenciaComercial, 0) not in (1, 2, 21) then 0"
                          "      when C.idStatus = 5 then 0"
                          "      when F.idTipoFatura = 18 then 0"
                          "      when F.dtVencimento + 1 >= cast(:agora as timestamp) then 1"
                          "      else 0 end as flDesconto,"
                          " round(F.vlFatura - F.vlFatura * %1, 2) as vlComDesconto"
                          " from dbTavoroSaude.vwFaturaComAcordo F"
                          " left join dbTavoroSaude.cntFaturaNegociacao FN on F.idFatura = FN.idFatura"
                          " join dbTavoroSaude.cntContrato C on F.idContrato = C.idContrato"
                          " left join dbTavoroSaude.tbgFilial FL on C.idFilial = FL.idFilial"
                          " join dbTavoroSaude.vwContratoNovaAdesao CA on C.idContrato = CA.idContrato"
                          " where F.idContrato = :id and F.dtPago is null and FN.idFaturaNegociacao is null"
                          " and not F.flExcluida"
                          " order by F.dtVencimento, F.dtVencimentoOriginal, F.idFatura")
        .arg(pr);
}

QString SqlFaturasPagasCliniTavoro(bool preContrato)
{
    // A pre-contract invoice is found through comFaturaVenda, the link table between invoice and
    // sale. In both modes the user is left joined, so an invoice settled without a known user is
    // still listed.
    if (preContrato)
        return QStringLiteral("select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago,"
                              " U.nmLogin, U.nmUsuario"
                              " from dbTavoroSaude.cntFatura F"
                              " join dbTavoroSaude.comFaturaVenda FC on F.idFatura = FC.idFatura"
                              " join dbTavoroSaude.comVenda C on FC.idVenda = C.idVenda"
                              " left join dbTavoroSaude.vwUsuario U on F.idPessoaBaixa = U.idPessoa"
                              " where C.idVenda = :id and F.dtPago is not null"
                              " order by F.dtVencimento desc");
    return QStringLiteral("select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago,"
                          " U.nmLogin, U.nmUsuario"
                          " from dbTavoroSaude.vwFaturaComAcordo F"
                          " left join dbTavoroSaude.vwUsuario U on F.idPessoaBaixa = U.idPessoa"
                          " where F.idContrato = :id and F.dtPago is not null"
                          " order by F.dtVencimento desc, F.dtVencimentoOriginal desc");
}

QString SqlBeneficiariosCliniTavoro(bool preContrato)
{
    // The sale's dependants are numbered on the fly by row_number, in the same order as the list,
    // to fill the sqDependente column that a contract stores. idPessoa holds idDependenteVenda in
    // this mode, so it must not be used as a person's id.
    if (preContrato)
        return QStringLiteral("select D.idDependenteVenda as idPessoa,"
                              " row_number() over (order by D.idDependenteVenda) as sqDependente,"
                              " D.nmDependente as nmPessoa, D.dtNascimento, null::date as dtFalecimento, D.dtCarencia,"
                              " case when D.flAdicional then 'SIM' else 'NÃO' end as dsAdicional, PA.dsParentesco"
                              " from dbTavoroSaude.comDependenteVenda D"
                              " left join dbTavoroSaude.TbgParentesco PA on D.idParentesco = PA.idParentesco"
                              " where D.idVenda = :id order by D.idDependenteVenda");
    // Birth and death dates come from the natural-person table, which is left joined, so a
    // dependant without a row there is still listed with empty dates.
    return QStringLiteral("select D.idPessoa, D.sqDependente, P.nmPessoa, PF.dtNascimento, PF.dtFalecimento, D.dtCarencia,"
                          " case when D.flAdicional then 'SIM' else 'NÃO' end as dsAdicional, PA.dsParentesco"
                          " from dbTavoroSaude.cntDependente D"
                          " join dbTavoroSaude.TbgPessoa P on D.idPessoa = P.idPessoa"
                          " left join dbTavoroSaude.TbgPessoaFisica PF on D.idPessoa = PF.idPessoa"
                          " left join dbTavoroSaude.TbgParentesco PA on D.idParentesco = PA.idParentesco"
                          " where D.idContrato = :id order by D.sqDependente");
}

bool ClienteTavoroAtivo(const QString &cpf)
{
    // A blank CPF answers false before any query; otherwise it could match people stored with an
    // empty CPF.
    if (cpf.trimmed().isEmpty())
        return false;
    // The CPF is trimmed but not reformatted, so it has to arrive in the form in which cdCPF is
    // stored.
    return db::Volte(QStringLiteral("select count(*) as qtd from cntContrato C"
                                    " join vwPessoasdoContrato PF on C.idContrato = PF.idContrato"
                                    " where C.idStatus = 1 and PF.cdCPF = :cpf"),
                     QStringLiteral("qtd"), {{QStringLiteral("cpf"), cpf.trimmed()}}, 0)
               .toInt()
        > 0;
}

// State of one run. The session and the frame are held by reference and must outlive the process
// object. id is a sale or a contract depending on preContrato. idPagamento stays 0 until the first
// registration commits, and baixadas collects invoices as their settlement commits.
struct TProcessoDeBaixaCliniTavoro::Dados {
    const TSessaoUsuario &sessao;
    ParticipanteDaBaixa &frame;
    bool preContrato = false;
    int id = 0;
    QList<DocumentoCliniTavoro> documentos;
    int idPagamento = 0;
    QList<int> baixadas;
    Dados(const TSessaoUsuario &s, ParticipanteDaBaixa &f) : sessao(s), frame(f) {}
    void registraDocumentos(const FaturaMarcada &f, const QDateTime &dtPago);
};

// Ties one settled invoice to the run's payment on the health plan's connection. With invoices of
// 100.00 and 50.00 the first call creates the payment with 100.00 and the second sends 50.00 as an
// addition, leaving one payment and two links.
void TProcessoDeBaixaCliniTavoro::Dados::registraDocumentos(const FaturaMarcada &f, const QDateTime &dtPago)
{
    db::Connection &saude = ConexaoTavoroSaude();
    db::Transaction tr(saude);
    // The id is kept in a local until the commit. If a call below throws, the member keeps its
    // earlier value and never points to a payment that wasn't committed.
    int novo = idPagamento;
    if (novo == 0) {
        const QVariantMap r = db::executaProc(QStringLiteral("dbTavoroSaude.SPITbgPagamento"),
                                              {{QStringLiteral("idPagamento"), QVariant(), db::ParamDir::Out},
                                               {QStringLiteral("dtPagamento"), dtPago},
                                               {QStringLiteral("vlPagamento"), f.vlFatura.paraVariant()},
                                               {QStringLiteral("idUsuario"), sessao.idUsuario},
                                               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                              &saude);
        novo = r.value(QStringLiteral("idPagamento")).toInt();
        // The documents are written once, with the payment's creation, however many invoices
        // follow: two documents and three invoices give two document rows and three links. A blank
        // observation is stored as null and a long one is cut to TamanhoObservacoes.
        for (const DocumentoCliniTavoro &doc : documentos)
            db::executaProc(QStringLiteral("dbTavoroSaude.SPITbgPagamentoDoc"),
                            {{QStringLiteral("idPagamentoDoc"), QVariant(), db::ParamDir::Out},
                             {QStringLiteral("idPagamento"), novo},
                             {QStringLiteral("idFormaPagamento"), doc.idFormaPagamento},
                             {QStringLiteral("vlPagamento"), doc.vlPagamento.paraVariant()},
                             {QStringLiteral("dsObservacoes"),
                              doc.dsObservacoes.trimmed().isEmpty() ? QVariant()
                                                                    : QVariant(doc.dsObservacoes.trimmed().left(TamanhoObservacoes))},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                            &saude);
    } else {
        // This sends the current invoice's value alone, not the total so far.
        db::executaProc(QStringLiteral("dbTavoroSaude.SPUtbgPagamento_Acrescimo"),
                        {{QStringLiteral("idPagamento"), novo},
                         {QStringLiteral("vlAcrescimo"), f.vlFatura.paraVariant()},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                        &saude);
    }
    // The link needs the payment's id, so it comes after both branches and within the same
    // transaction.
    db::executaProc(QStringLiteral("dbTavoroSaude.SPITbgFaturaPagamento"),
                    {{QStringLiteral("idFatura"), f.idFatura},
                     {QStringLiteral("idPagamento"), novo},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                    &saude);
    tr.commit();
    idPagamento = novo;
}

TProcessoDeBaixaCliniTavoro::TProcessoDeBaixaCliniTavoro(const TSessaoUsuario &sessao, ParticipanteDaBaixa &frame,
                                                         bool preContrato, int id,
                                                         const QList<DocumentoCliniTavoro> &documentos)
    : d(std::make_unique<Dados>(sessao, frame))
{
    // The document list is copied, so later changes in the caller's list don't reach the run.
    d->preContrato = preContrato;
    d->id = id;
    d->documentos = documentos;
}

// Defined here because unique_ptr needs the complete Dados type to destroy it, and the header only
// declares it.
TProcessoDeBaixaCliniTavoro::~TProcessoDeBaixaCliniTavoro() = default;

// After a failure this still includes an invoice whose documents could not be registered, since
// its settlement had already been committed. The reference is valid only while the process object
// lives.
const QList<int> &TProcessoDeBaixaCliniTavoro::Baixadas() const { return d->baixadas; }
// Remains 0 when the run has no documents, because then no payment is created.
int TProcessoDeBaixaCliniTavoro::idPagamento() const { return d->idPagamento; }

void TProcessoDeBaixaCliniTavoro::Baixa(const QList<FaturaMarcada> &faturas)
{
    db::Connection &conexao = *db::mainConnection();
    if (!d->documentos.isEmpty())
        ConexaoTavoroSaude();   // a connection that cannot open stops before anything is settled
    for (const FaturaMarcada &f : faturas) {
        QDateTime dtPago;
        try {
            db::Transaction tr(conexao);
            // The payment time is read from the server once per invoice and reused for the
            // payment's date and the authentication, so the two agree.
            dtPago = d->sessao.DataServidor();
            // The settlement and the record below share one transaction, so neither is committed
            // without the other. The login is cut to 20 characters.
            db::executaProc(QStringLiteral("SPUcntFaturaBaixaTavoroSaudeADM"),
                            {{QStringLiteral("idFatura"), f.idFatura},
                             {QStringLiteral("nmLoginConectado"), d->sessao.nmLogin.left(20)},
                             {QStringLiteral("vlPago"), f.vlFatura.paraVariant()},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            // Exactly one of idContratoZidazi and idVendaZidazi is filled, the other being null: a
            // pre-contract run passes its id as the sale, any other run as the contract. A branch
            // id of 0 or less also goes as null.
            db::executaProc(QStringLiteral("SPIteleContratoZidazi"),
                            {{QStringLiteral("idTeleContratoZidazi"), QVariant(), db::ParamDir::Out},
                             {QStringLiteral("idContratoZidazi"), d->preContrato ? QVariant() : QVariant(d->id)},
                             {QStringLiteral("idFaturaZidazi"), f.idFatura},
                             {QStringLiteral("idPessoaBaixa"), d->sessao.idUsuario},
                             {QStringLiteral("idFilialBaixa"),
                              d->sessao.idFilialUsuario > 0 ? QVariant(d->sessao.idFilialUsuario) : QVariant()},
                             {QStringLiteral("idVendaZidazi"), d->preContrato ? QVariant(d->id) : QVariant()},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            tr.commit();
        } catch (const std::exception &e) {
            falhaClinica(QStringLiteral("ERRO ao baixar a fatura: \n\n") + textoDoErroClinica(e));
        }
        // Recorded right after the commit and before the documents, so that the caller can tell
        // what is settled even if the next step throws.
        d->baixadas << f.idFatura;
        if (!d->documentos.isEmpty()) {
            try {
                db::Connection &saude = ConexaoTavoroSaude();
                // Asked on the health plan's connection and after the commit, as another
                // connection sees only committed data. No payment is registered for an invoice
                // that doesn't read as paid there.
                const int pagas = db::Volte(QStringLiteral("select count(idFatura) as qtd from dbTavoroSaude.cntFatura"
                                                           " where idFatura = :f and dtPago is not null"),
                                            QStringLiteral("qtd"), {{QStringLiteral("f"), f.idFatura}}, 0, &saude)
                                      .toInt();
                if (pagas < 1)
                    falhaClinica(QStringLiteral("ERRO: A fatura não foi baixada.\n\nTENTE NOVAMENTE.\n\n"
                                                "Se o erro persistir, contacte a Qor."));
                d->registraDocumentos(f, dtPago);
            } catch (const std::exception &e) {
                const QString texto = textoDoErroClinica(e);
                // The prefix recognises the message thrown just above and lets it through
                // unchanged. Any other error gets a text saying the invoice is already settled, so
                // the user doesn't settle it again. Rewording that message means changing this
                // prefix too.
                if (texto.startsWith(QLatin1String("ERRO: A fatura")))
                    falhaClinica(texto);
                falhaClinica(QStringLiteral("ERRO ao registrar os documentos da fatura %1, que já está baixada: \n\n%2")
                                 .arg(f.cdReferencia.trimmed(), texto));
            }
        }
        // Reached only when the invoice's documents, if there are any, are registered. If the
        // second of three invoices fails on its documents, Baixadas holds two ids, only the first
        // was authenticated and the third is untouched.
        d->frame.Autenticar(f.idFatura, f.vlFatura, f.cdReferencia, f.dtVencimento, dtPago);
    }
}

} // namespace cashdesk

/*
 * Turns a sale into contract changes in the database and then passes the resulting registrations
 * on to partner services. The work is split in two: ImportaVenda touches only the database and
 * returns a ChamadasParceiros describing what remains to be sent, and ExecutaChamadasParceiros
 * takes that value and does the sending. The partner functions come from the shared object behind
 * parceiros(), so they have to be set there before the second step, or the group they belong to is
 * skipped silently. Problems met while sending are reported through TAvisos.
 */
#include "contracts/vendas/ImportacaoVenda.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <exception>

namespace vendas {

// The object is created on the first call and handed out by reference, so whatever a caller
// assigns to it is what the sending functions below will use.
Parceiros &parceiros()
{
    static Parceiros p;
    return p;
}

// The stored procedure runs before the two queries, so the lists are read from the state it leaves
// behind. No partner is contacted here.
ChamadasParceiros ImportaVenda(int idContrato, int idVenda, bool inclusao, int idPessoa)
{
    db::executaProc(QStringLiteral("SPEfetivaVendaContrato"),
                    {{QStringLiteral("idContrato"), idContrato},
                     {QStringLiteral("idVenda"), idVenda},
                     {QStringLiteral("flInclusao"), inclusao},
                     {QStringLiteral("idPessoa"), idPessoa},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    ChamadasParceiros c;
    c.idContrato = idContrato;
    c.inclusao = inclusao;
    // Telemedicine clients are collected whether or not this is an inclusion, unlike the SVA
    // services below.
    auto q = db::NovaQuery(QStringLiteral("select * from fnServicosClienteVenda(:venda, :pessoa) where flAcessoTeleMedicina"),
                           nullptr, {{QStringLiteral("venda"), idVenda}, {QStringLiteral("pessoa"), idPessoa}});
    for (q->first(); !q->eof(); q->next()) {
        ClienteTelemedicina t;
        t.idServico = q->fieldByName(QStringLiteral("idServico")).asInteger();
        t.idPessoa = q->fieldByName(QStringLiteral("idPessoa")).asInteger();
        t.nmPessoa = q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        t.cdCPF = q->fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
        t.dtNascimento = q->fieldByName(QStringLiteral("dtNascimento")).asString();
        t.cdFoneSMS = q->fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
        t.dsEmail = q->fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
        t.dsSexo = q->fieldByName(QStringLiteral("dsSexo")).asString();
        c.telemedicina << t;
    }
    // Without an inclusion the SVA list stays empty.
    if (inclusao) {
        auto s = db::NovaQuery(QStringLiteral("select * from fnSVAPendentesContrato(:id) order by idServico"), nullptr,
                               {{QStringLiteral("id"), idContrato}});
        for (s->first(); !s->eof(); s->next())
            c.sva << ServicoSVA{s->fieldByName(QStringLiteral("idServico")).asInteger(),
                                s->fieldByName(QStringLiteral("idSVA")).asInteger(),
                                s->fieldByName(QStringLiteral("campaign")).asString().trimmed()};
    }
    return c;
}

namespace {

// Both functions must be set. A client reached while no token can be obtained is passed over
// without a notice and not retried: if the first request returns empty and the second succeeds,
// client 1 is skipped while clients 2 and 3 share the token.
void registraTelemedicina(const QVector<ClienteTelemedicina> &clientes, TAvisos &avisos)
{
    const Parceiros &p = parceiros();
    if (!p.tokenTelemedicina || !p.cadastraTelemedicina)
        return;
    QString token;
    for (const ClienteTelemedicina &c : clientes) {
        // A token is asked when none is held (again after a failed request) and then reused.
        if (token.isEmpty())
            token = p.tokenTelemedicina();
        if (token.isEmpty())
            continue;
        // Only the exact text "Erro" counts as a failure; any other result passes without a
        // notice, and the loop goes on either way.
        if (p.cadastraTelemedicina(token, c) == QLatin1String("Erro"))
            avisos.Aviso(QStringLiteral("Erro ao Cadastrar o Cliente: \r") + c.nmPessoa + QStringLiteral("\r") +
                         QStringLiteral(" na Top MED"));
    }
}

void assinaServicosSVA(int idContrato, const QVector<ServicoSVA> &servicos, TAvisos &avisos)
{
    const Parceiros &p = parceiros();
    if (!p.tokenSVA || !p.assinaSVA)
        return;
    QString token;
    for (const ServicoSVA &s : servicos) {
        if (token.isEmpty())
            token = p.tokenSVA();
        if (token.isEmpty())
            continue;
        // A blank CPF becomes null through nullif, so coalesce falls back to the CNPJ: "  " and
        // "123" give "123".
        auto q = db::NovaQuery(QStringLiteral("select C.idPessoa, P.nmPessoa, coalesce(nullif(trim(P.cdCPF), ''), nullif(trim(P.cdCNPJ), ''))"
                                              " as cdDocumento, P.cdFoneSMS, P.dsEmail"
                                              " from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa"
                                              " where C.idContrato = :id"),
                               nullptr, {{QStringLiteral("id"), idContrato}});
        TitularSVA t;
        // Stays 0 when the contract query finds no row, but the empty document then ends the
        // function before this value is used.
        int idTitular = 0;
        if (!q->isEmpty()) {
            idTitular = q->fieldByName(QStringLiteral("idPessoa")).asInteger();
            t.nmPessoa = q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
            t.cdDocumento = q->fieldByName(QStringLiteral("cdDocumento")).asString();
            t.cdFoneSMS = q->fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
            t.dsEmail = q->fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
        }
        // Returns instead of continuing because the holder is the same for every service of the
        // contract, so one notice is enough.
        if (t.cdDocumento.isEmpty()) {
            avisos.Aviso(QStringLiteral("Titular Não Possui nem CPF e nem CNPJ"));
            return;
        }
        // Either a mobile number or an email is sufficient; only the lack of both stops the
        // subscriptions.
        if (t.cdFoneSMS.isEmpty() && t.dsEmail.isEmpty()) {
            avisos.Aviso(QStringLiteral("Titular Não Possui nem Celular nem Email."));
            return;
        }
        if (!p.assinaSVA(token, idContrato, s, t))
            continue;
        // Reached only once the partner function has reported success, so a refused service leaves
        // no record. The contract number, as text, serves as subscription_id and is therefore
        // shared by all services of the contract.
        db::executaProc(QStringLiteral("SPIfisSVAAssinatura"),
                        {{QStringLiteral("idServico"), s.idServico},
                         {QStringLiteral("subscription_id"), QString::number(idContrato)},
                         {QStringLiteral("idSVA"), s.idSVA},
                         {QStringLiteral("idPessoa"), idTitular},
                         {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }
}

} // namespace

void ExecutaChamadasParceiros(const ChamadasParceiros &chamadas, TAvisos &avisos)
{
    // One try covers both groups: an exception during telemedicine registration also skips the SVA
    // subscriptions, and its message goes to avisos instead of the caller.
    try {
        registraTelemedicina(chamadas.telemedicina, avisos);
        if (chamadas.inclusao)
            assinaServicosSVA(chamadas.idContrato, chamadas.sva, avisos);
    } catch (const std::exception &e) {
        avisos.Erro(QString::fromUtf8(e.what()));
    }
}

} // namespace vendas

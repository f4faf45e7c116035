/*
 * Registers the contract's clients whose services include telemedicine with the partner, one call
 * per row, and returns the text for the user, while `erro` tells the caller how to show it.
 */
#include "contracts/cobranca/ReenvioTelemedicina.h"

#include "contracts/parceiros/Telemedicina.h"
#include "core/db/Query.h"

namespace cobranca {

QString ReenviaClientesTelemedicina(int idContrato, parceiros::TTelemedicina &t, bool &erro)
{
    db::Query q;
    // Rows are service entries, not people: a person with two such services is sent twice, each
    // time with that service's id.
    q.setSQL(QStringLiteral("select SC.idServico, SC.idPessoa, P.nmPessoa, P.cdCPF, P.dtNascimento, P.flMasculino,"
                            " P.cdFoneSMS, P.dsEmail from cntServicoCliente SC"
                            " join cntServico S on S.idServico = SC.idServico and S.flAcessoTeleMedicina"
                            " join vwPessoa P on P.idPessoa = SC.idPessoa"
                            " where SC.idContrato = :c order by SC.idRegistro"));
    q.bind(QStringLiteral("c"), idContrato);
    q.open();
    erro = true;
    if (q.isEmpty())
        return QStringLiteral("Cliente Sem Serviço com Acesso ao TeleMedicina");
    erro = false;
    QString token;
    for (q.first(); !q.eof(); q.next()) {
        // Fetched at the first row and reused for the rest, so a contract without eligible clients
        // never asks for one.
        if (token.isEmpty())
            token = t.Token();
        // Without a token nobody is sent; the client has shown its error.
        if (token.isEmpty())
            return QString();
        parceiros::BeneficiarioTelemedicina b;
        b.nome = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        b.cpf = q.fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
        b.dtNascimento = q.fieldByName(QStringLiteral("dtNascimento")).asDate();
        b.sexo = q.fieldByName(QStringLiteral("flMasculino")).asBoolean() ? QStringLiteral("M") : QStringLiteral("F");
        b.fone = q.fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
        b.email = q.fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
        b.status = 1;
        b.idServico = q.fieldByName(QStringLiteral("idServico")).asInteger();
        b.idPessoa = q.fieldByName(QStringLiteral("idPessoa")).asInteger();
        // A non-empty answer is a failure and stops the run. Clients before it stay registered,
        // and a new attempt starts again from the first row.
        if (!t.Cadastra(idContrato, b, token).isEmpty())
            return QStringLiteral("Erro ao Cadastrar o Cliente: \n") + b.nome + QStringLiteral("\n na Top MED");
    }
    return QStringLiteral("Cliente Cadastro com Sucesso");
}

} // namespace cobranca

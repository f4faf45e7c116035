/*
 * Checks and formats a typed mobile number, lists the living persons of a contract and saves one
 * person's new number. ValidaCelular is a gate for the caller: GravaNovoFone does not run it
 * again, so the number has to pass it first. The PessoaFone rows read by PessoasDoContrato are
 * handed back to GravaNovoFone, which takes the person's key and the old number from them. The new
 * number and the contract event that reports it are written on one connection and committed
 * together.
 */
#include "aftersales/posvenda/AtualizacaoFones.h"

#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace aftersales {

QString ValidaCelular(const QString &digitos)
{
    // The length test has to come first: at(2) below must not be reached with a text shorter than
    // three characters.
    if (digitos.size() < 11)
        return QStringLiteral("Informe o Telefone Completo");
    // Index 2 is the digit after the two-digit area code: in 85999990000 it is the first 9.
    if (digitos.at(2) != QLatin1Char('9'))
        return QStringLiteral("Telefone Incorreto!");
    return QString();
}

QString FormataCelular(const QString &d)
{
    // Any length other than eleven comes back unchanged, so the event text then shows the bare
    // digits.
    if (d.size() != 11)
        return d;
    return QStringLiteral("(%1) %2 %3-%4").arg(d.left(2), d.mid(2, 1), d.mid(3, 4), d.mid(7, 4));
}

QList<PessoaFone> PessoasDoContrato(int idContrato, db::Connection *c)
{
    db::Query q(c);
    // The database formats Fone itself, while cdFoneSMS keeps the stored value. idPessoa breaks
    // ties in Sequencia, so the order stays the same between reads.
    q.setSQL(QStringLiteral("select idPessoa, Tipo, nmPessoa, cdFoneSMS, formatarCelular(cdFoneSMS) as Fone"
                            " from vwPessoaContrato where dtFalecimento is null and idContrato = :contrato"
                            " order by Sequencia, idPessoa"));
    q.bind(QStringLiteral("contrato"), idContrato);
    q.open();
    QList<PessoaFone> r;
    for (q.first(); !q.eof(); q.next()) {
        PessoaFone p;
        p.idPessoa = q.fieldByName(QStringLiteral("idPessoa")).asInteger();
        p.Tipo = q.fieldByName(QStringLiteral("Tipo")).asString().trimmed();
        p.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        p.cdFoneSMS = q.fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
        p.Fone = q.fieldByName(QStringLiteral("Fone")).asString().trimmed();
        r << p;
    }
    return r;
}

void GravaNovoFone(const TSessaoUsuario &sessao, int idContrato, const PessoaFone &pessoa, const QString &novo,
                   db::Connection *c)
{
    // Resolved once so that the transaction and both procedures use the same connection; a call on
    // another one would fall outside the transaction.
    db::Connection &conn = c ? *c : *db::mainConnection();
    db::Transaction t(conn);
    db::StoredProc sms(QStringLiteral("SPIcntAtualizacaoContatoSms"), &conn);
    sms.setMensagemRecusa(QStringLiteral("Não foi possível gravar o telefone."));
    sms.executa({{QStringLiteral("idContrato"), idContrato},
                 {QStringLiteral("idUsuario"), sessao.idUsuario},
                 {QStringLiteral("idPessoa"), pessoa.idPessoa},
                 {QStringLiteral("cdFone"), novo},
                 {QStringLiteral("nmLogin"), sessao.nmLogin.left(30)},
                 {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    db::StoredProc evento(QStringLiteral("SPIcntEventoContrato2"), &conn);
    evento.setMensagemRecusa(QStringLiteral("Não foi possível gravar o evento do contrato."));
    // The old number comes from pessoa.Fone as it was read, not from the database, so the caller
    // must not overwrite it with the new number before this call.
    evento.executa({{QStringLiteral("dtEvento"), sessao.DataServidor(&conn)},
                    {QStringLiteral("dsSuma"), QStringLiteral("Alteração de Telefone do Cliente: ") + pessoa.nmPessoa +
                                                   QStringLiteral(" De ") + pessoa.Fone + QStringLiteral(" para ") +
                                                   FormataCelular(novo)},
                    {QStringLiteral("flAvisar"), false},
                    {QStringLiteral("idTipoEvento"), 10},
                    {QStringLiteral("idContrato"), idContrato},
                    {QStringLiteral("idPessoa"), sessao.idUsuario},
                    {QStringLiteral("idMotivoCancelamento"), QVariant()},
                    {QStringLiteral("idEventoContrato"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // Reached only when both calls returned without raising, so no new number is committed without
    // its event.
    t.commit();
}

} // namespace aftersales

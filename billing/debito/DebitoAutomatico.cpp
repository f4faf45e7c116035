/*
 * Creates and cancels automatic debits by calling the stored procedures SPI_Debito and SPD_Debito,
 * which do the actual row work. Exceptions from the database stop at the public functions, which
 * turn them into trimmed text and a false result. Single and grouped cancellation share
 * cancelaUmDebito, which lets errors through so that each caller can decide what a failure undoes.
 * The bank is passed as an id from 1 to 4, and IdBancoDebitoDoNome gives that id for a displayed
 * name.
 */
#include "billing/debito/DebitoAutomatico.h"

#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/Validadores.h"

namespace billing {

namespace {

QString textoDoErroDebito(const std::exception &e) { return QString::fromStdString(e.what()).trimmed(); }

// Relies on the enum values being contiguous, from DebitoCaixa at 1 to DebitoBB at 4. A bank added
// after them needs the upper bound moved.
bool bancoDeDebito(int idBancoDebito) { return idBancoDebito >= DebitoCaixa && idBancoDebito <= DebitoBB; }

// The cancel itself; errors reach the caller.
bool cancelaUmDebito(int idBancoDebito, int idDebito)
{
    // A null flFeito converts to false, so it reads as nothing done.
    const QVariantMap r = db::executaProc(QStringLiteral("SPD_Debito"),
                                          {{QStringLiteral("idBanco"), idBancoDebito},
                                           {QStringLiteral("idDebito"), idDebito},
                                           {QStringLiteral("flFeito"), QVariant(), db::ParamDir::Out}});
    return r.value(QStringLiteral("flFeito")).toBool();
}

} // namespace

bool GeraDebitoAutomatico(int idBancoDebito, int idFatura, bool flPessoaFisica, const QString &cdCPF,
                          const QString &cdAgencia, const QString &cdConta, const QString &cdOperacao, int idFilial,
                          const QString &Prefixo, QString &Mensagem)
{
    Mensagem.clear();
    // The document is checked before the bank, so when both are wrong the message speaks of the
    // document.
    if (flPessoaFisica ? !util::ValidaCPF(cdCPF) : !util::ValidaCNPJ(cdCPF)) {
        Mensagem = flPessoaFisica ? QStringLiteral("O CPF do pagador é inválido ou ausente.")
                                  : QStringLiteral("O CNPJ do pagador é inválido ou ausente.");
        return false;
    }
    if (!bancoDeDebito(idBancoDebito)) {
        Mensagem = QStringLiteral("O banco %1 não tem débito automático.").arg(idBancoDebito);
        return false;
    }
    try {
        // cdContaOperacao goes as null unless the bank is Caixa, so a cdOperacao given for another
        // bank is dropped.
        db::executaProc(QStringLiteral("SPI_Debito"),
                        {{QStringLiteral("idBanco"), idBancoDebito},
                         {QStringLiteral("idFatura"), idFatura},
                         {QStringLiteral("Prefixo"), Prefixo.trimmed()},
                         {QStringLiteral("idFilialEmite"), idFilial},
                         {QStringLiteral("flSacadoPessoaFisica"), flPessoaFisica},
                         {QStringLiteral("cdCPFBancoDebito"), cdCPF},
                         {QStringLiteral("cdAgenciaBancoDebito"), cdAgencia},
                         {QStringLiteral("cdContaBancoDebito"), cdConta},
                         {QStringLiteral("cdContaOperacao"),
                          idBancoDebito == DebitoCaixa ? QVariant(cdOperacao) : QVariant()},
                         {QStringLiteral("idDebito"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("nnNossoNumero"), QVariant(), db::ParamDir::Out}});
        return true;
    } catch (const std::exception &e) {
        Mensagem = textoDoErroDebito(e);
        return false;
    }
}

bool CancelaDebitoAutomatico(int idBancoDebito, int idDebito, QString *Erro, TAvisos &avisos)
{
    // An id outside 1 to 4, such as the 0 that IdBancoDebitoDoNome returns for an unknown name,
    // gives false with no message.
    if (!bancoDeDebito(idBancoDebito))
        return false;
    try {
        return cancelaUmDebito(idBancoDebito, idDebito);
    } catch (const std::exception &e) {
        if (Erro)
            *Erro = textoDoErroDebito(e);
        else
            avisos.Erro(QStringLiteral("ERRO: ") + textoDoErroDebito(e));
        return false;
    }
}

bool CancelaDebitosDasFaturas(const QList<int> &idFaturas, QString &Erro)
{
    Erro.clear();
    if (idFaturas.isEmpty())
        return true;
    db::Connection *conn = db::mainConnection();
    try {
        db::Query q;
        // An invoice without a debit has no row here, so the loop never sees it and it counts as
        // cancelled.
        q.setSQL(QStringLiteral("select idFatura, idBancoDebito, idDebito from vwUltimoDebitoUnificado"
                                " where idFatura = any (cast(:f as integer[])) order by idFatura"));
        QStringList ids;
        for (int id : idFaturas)
            ids << QString::number(id);
        // The keys travel as one array literal in a single parameter: 12 and 15 become {12,15}.
        q.bind(QStringLiteral("f"), QStringLiteral("{%1}").arg(ids.join(QLatin1Char(','))));
        q.open();
        // The procedure calls below must run on this same connection for the transaction to cover
        // them. If one throws, tr is destroyed before the handler is entered.
        db::Transaction tr(*conn);
        for (q.first(); !q.eof(); q.next()) {
            const int idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
            // A false, meaning that nothing was done for this debit, is a failure here: the
            // cancellations already made for earlier invoices are rolled back with it.
            if (!cancelaUmDebito(q.fieldByName(QStringLiteral("idBancoDebito")).asInteger(),
                                 q.fieldByName(QStringLiteral("idDebito")).asInteger())) {
                Erro = QStringLiteral("Erro ao Cancelar Débito da fatura %1.").arg(idFatura);
                tr.rollback();
                return false;
            }
        }
        tr.commit();
        return true;
    } catch (const std::exception &e) {
        Erro = textoDoErroDebito(e);
        return false;
    }
}

int IdBancoDebitoDoNome(const QString &nmBanco)
{
    // Surrounding blanks are ignored but case is not: " ITAU " gives 3 and "Itau" gives 0.
    const QString n = nmBanco.trimmed();
    if (n == QLatin1String("CAIXA"))
        return DebitoCaixa;
    if (n == QLatin1String("BRADESCO"))
        return DebitoBradesco;
    if (n == QLatin1String("ITAU"))
        return DebitoItau;
    if (n == QLatin1String("B.BRASIL"))
        return DebitoBB;
    return 0;
}

} // namespace billing

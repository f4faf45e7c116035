/*
 * Helpers that carry money, files and links between the service catalogue's screens and the
 * database. Amounts pass through util::Dinheiro in both directions, and the two Grava functions
 * run a stored procedure over a list of keys.
 */
#include "contracts/catalogo/CatalogoServico.h"
#include "core/DM.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/FloatEdt.h"
#include "core/util/Dinheiro.h"
#include "core/util/Textos.h"

#include <QCryptographicHash>
#include <QLineEdit>

namespace catalogo {

QVariant ValorParaSql(const QLineEdit *edt)
{
    // The edit's text ("1.234,56") is read exactly, never through a double.
    const std::optional<util::Dinheiro> v = util::Dinheiro::deTexto(edt->text().trimmed());
    // Text that cannot be read as an amount gives an empty QVariant rather than zero, so the two
    // stay distinct for the caller.
    return v ? v->paraVariant() : QVariant();
}

QString TextoDoValor(const db::Field &f)
{
    return util::Dinheiro::deVariant(f.value()).formatado();
}

// The double serves the edit's display; ValorParaSql reads the text back, not this number.
void MostraValor(TFloatEdt *edt, const db::Field &f)
{
    edt->setValor(util::Dinheiro::deVariant(f.value()).paraDouble());
}

// The digest is 32 lowercase hexadecimal digits, also for empty input.
QString Md5DoModelo(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString TamanhoDoArquivoTexto(qint64 bytes)
{
    return util::FormatarTamanhoDeArquivo(bytes);
}

void GravaReferenciasPlano(int idServico, const QList<int> &planos)
{
    // Holds both procedures together: commit is reached only after the last plan, so an exception
    // on the way skips it.
    db::Transaction t(DM->ADOConnection1);
    db::executaProc(QStringLiteral("SPDcntServicoReferenciaPlano"),
                    {{QStringLiteral("idReferenciaPlano"), idServico},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    db::StoredProc sp(QStringLiteral("SPIcntServicoReferenciaPlano"));
    sp.addParam(QStringLiteral("idReferenciaPlano"), db::ParamDir::In, idServico);
    sp.addParam(QStringLiteral("idServicoPlano"));
    sp.addParam(QStringLiteral("idServicoReferencia"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    // The service stays fixed and only the plan changes. Plans 5 and 9 give two calls; an empty
    // list gives none, and the first procedure alone is committed.
    for (int plano : planos) {
        sp.setParam(QStringLiteral("idServicoPlano"), plano);
        sp.execProc();
    }
    t.commit();
}

// Links the given services to one group, with the group key fixed and idServico varying. Services
// left out of the list are not passed to the procedure.
void GravaMembrosDoGrupo(int idVevevServico, const QList<int> &servicos)
{
    db::StoredProc sp(QStringLiteral("SPUcntServico_idVevevServico"));
    sp.addParam(QStringLiteral("idServico"));
    sp.addParam(QStringLiteral("idVevevServico"), db::ParamDir::In, idVevevServico);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProcParaCada(QStringLiteral("idServico"), servicos);
}

} // namespace catalogo

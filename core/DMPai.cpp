/*
 * Builds the data module's stored procedures from compact text lists and makes them reachable by
 * component name. The base constructor configures the three invoice procedures it holds as
 * members; TDM's initialisers create the others through declare(). This works because the base,
 * with its connection and name map, is complete before TDM's members are initialised. Two global
 * pointers, DM and the main connection, follow the life of the module and are reset on
 * destruction.
 */
#include "core/DMPai.h"
#include "core/DM.h"
#include "core/db/DbError.h"

TDM *DM = nullptr;

namespace {

// "name", "name out" or "name inout"
db::ParamDir dirOf(const QString &spec, QString &name)
{
    // A missing second word reads as an empty string and falls through to In: "idFatura" is an
    // input, "Retorno out" an output. Any unknown word also ends as In.
    const QStringList parts = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    name = parts.value(0);
    const QString d = parts.value(1);
    if (d == QLatin1String("out"))
        return db::ParamDir::Out;
    if (d == QLatin1String("inout"))
        return db::ParamDir::InOut;
    return db::ParamDir::In;
}

QStringList split(const char *s) { return QString::fromLatin1(s).split(QLatin1Char(','), Qt::SkipEmptyParts); }

QStringList trimmed(QStringList l)
{
    for (auto &s : l)
        s = s.trimmed();
    return l;
}

// "idCartao, Retorno out" becomes the two specs "idCartao" and "Retorno out", which dirOf then
// takes apart.
QStringList P(const char *s) { return trimmed(split(s)); }

} // namespace

TDMPai::TDMPai()
{
    db::setMainConnection(&ADOConnection1);
    setup(SPIFatura, QStringLiteral("SPIFatura"), QStringLiteral("dbo.SPIcntFatura"),
          P("idFatura out, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,"
            " idAcordo, idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginConectado, Retorno out"));
    // Unlike the insert, the update takes idFatura as an input, and its Retorno travels both ways.
    setup(SPUFatura, QStringLiteral("SPUFatura"), QStringLiteral("dbo.SPUcntFatura"),
          P("idFatura, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,"
            " idAcordo, idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginConectado, Retorno inout"));
    setup(SPDFatura, QStringLiteral("SPDFatura"), QStringLiteral("dbo.SPDcntFatura"),
          P("idFatura, nmLoginConectado, Retorno out"));
}

void TDMPai::AqueceSessao()
{
    try {
        ADOConnection1.exec(QStringLiteral("select public.fnAqueceSessao()"));
    } catch (const std::exception &) {
    }
}

TDMPai::~TDMPai()
{
    // The pointer is cleared only while it still refers to this module, so a connection registered
    // later by other code stays. This body runs before the member connection is destroyed, leaving
    // no pointer to a dead object.
    if (db::mainConnection() == &ADOConnection1)
        db::setMainConnection(nullptr);
}

void TDMPai::setup(db::StoredProc &sp, const QString &componente, const QString &procedimento, const QStringList &params)
{
    sp.setProcName(procedimento);
    sp.setConnection(&ADOConnection1);
    for (const QString &spec : params) {
        QString name;
        const db::ParamDir d = dirOf(spec, name);
        sp.addParam(name, d);
    }
    // The key is lower-cased here and in both lookups, so "spifatura" finds SPIFatura. Declaring a
    // name twice makes the later component the one found.
    m_procs.insert(componente.toLower(), &sp);
}

db::StoredProc &TDMPai::declare(const QString &componente, const QString &procedimento, const QStringList &params)
{
    // Each component is allocated separately, so its address survives growth of the vector; the
    // references in TDM and the pointers in m_procs depend on that.
    m_owned.push_back(std::make_unique<db::StoredProc>());
    setup(*m_owned.back(), componente, procedimento, params);
    return *m_owned.back();
}

db::StoredProc &TDMPai::proc(const QString &componente)
{
    auto it = m_procs.find(componente.toLower());
    if (it == m_procs.end())
        throw db::DbError(QStringLiteral("Procedimento não declarado no módulo de dados: %1").arg(componente));
    return **it;
}

bool TDMPai::hasProc(const QString &componente) const { return m_procs.contains(componente.toLower()); }

// ------------------------------------------------------------ TDM

TDM::TDM()
    : SPIServicoFatura(declare(QStringLiteral("SPIServicoFatura"), QStringLiteral("dbo.SPIcntServicoFatura"),
                               P("idFatura, idServico, vlServico, vlPago, Retorno out"))),
      SPUServicoFatura(declare(QStringLiteral("SPUServicoFatura"), QStringLiteral("dbo.SPUcntServicoFatura"),
                               P("idFatura, idServico, vlServico, vlPago, Retorno out"))),
      SPDServicoFatura(declare(QStringLiteral("SPDServicoFatura"), QStringLiteral("dbo.SPDcntServicoFatura"),
                               P("idFatura, idServico, Retorno out"))),
      spExcluiServicosDaFatura(declare(QStringLiteral("spExcluiServicosDaFatura"),
                                       QStringLiteral("dbo.spExcluiServicosDaFatura"), P("idFatura, Retorno out"))),
      SPICartao(declare(QStringLiteral("SPICartao"), QStringLiteral("SPIcntCartao"),
                        P("idCartao inout, flExpedicao, flRecadastro, dtEntregue, dtImpresso, dtValidade,"
                          " dtSolicitado, idContrato, idFatura, idFilialSolicita, flIndividual, flTitular,"
                          " idTipoCartao, dtPrazo, idFilialAdmSolicita, Retorno inout"))),
      SPDCartao(declare(QStringLiteral("SPDCartao"), QStringLiteral("dbo.SPDcntCartao"), P("idCartao, Retorno out"))),
      SPUBaixaFatura(declare(QStringLiteral("SPUBaixaFatura"), QStringLiteral("SPUcntFatura_BaixaUnificada"),
                             P("idFatura, nmLoginConectado, idFilial, idUsuario, vlPago, dtpago, vlMulta, vlJuros,"
                               " vlDesconto, Retorno out")))
{
    // Set in the body, when all the procedure references are already bound. If a second module
    // were made, DM would move to it.
    DM = this;
}

TDM::~TDM()
{
    // A module that is no longer the current one leaves DM alone.
    if (DM == this)
        DM = nullptr;
}

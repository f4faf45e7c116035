/*
 * Saves a company through a stored procedure, choosing insert or update by its key. Grava obtains
 * the encryption key from ChaveSegredos, lets Parametros name the procedure and fill it, runs it
 * and returns the company's key. Parametros does not execute anything, so the values it prepares
 * can be examined on their own.
 */
#include "registries/empresas/CadastroEmpresa.h"
#include "core/util/IniFile.h"
#include "core/net/Segredos.h"
#include "core/util/Validadores.h"
#include "core/db/StoredProc.h"

const QString CadastroEmpresa::TextoSenhaGravada = QStringLiteral("(senha gravada)");

QString CadastroEmpresa::ChaveSegredos(const TIniFile *config)
{
    // The environment wins over the server's secret; a variable that is set but empty counts as
    // absent.
    const QString env = qEnvironmentVariable("QUORVANE_CHAVE_SEGREDOS");
    if (!env.isEmpty())
        return env;
    // The server's secret; the settings file no longer holds it.
    Q_UNUSED(config);
    return net::Segredo(QStringLiteral("Segredos"), QStringLiteral("Chave"));
}

static QVariant senha(const QString &digitada, bool limpar)
{
    // Three outcomes must stay distinct: an empty string clears the stored password, a null keeps
    // it, and other text replaces it. Clearing wins even when something was typed. RetornaNulo is
    // not used here because the difference between empty and null matters.
    if (limpar)
        return QString(QLatin1String(""));
    if (digitada.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<QString>());   // keeps the stored one
    return digitada.trimmed();
}

void CadastroEmpresa::Parametros(db::StoredProc &sp, const TEmpresaDados &d, const QString &chaveSegredos)
{
    // Grava repeats this test to know whether a new key comes back, so the two must agree.
    const bool inclui = d.idEmpresa <= 0;
    // Lets the caller pass an sp that already carries parameters from another call.
    sp.clearParams();
    sp.setProcName(inclui ? QStringLiteral("SPItbgEmpresa2") : QStringLiteral("SPUtbgEmpresa2"));
    // On an insert the database creates the key, hence an output parameter; on an update the key
    // selects the row.
    if (inclui)
        sp.addParam(QStringLiteral("idEmpresa"), db::ParamDir::Out);
    else
        sp.addParam(QStringLiteral("idEmpresa"), db::ParamDir::In, d.idEmpresa);
    // The optional integers are sent as typed nulls rather than 0, so no link to a row 0 is
    // written. An insert sends idLogomarca as null even if d holds one. The head office CNPJ is
    // reduced to digits here, while cdCNPJBasico goes as the caller formatted it.
    sp.addParam(QStringLiteral("nmRazaoSocial"), db::ParamDir::In, util::RetornaNulo(d.nmRazaoSocial))
        .addParam(QStringLiteral("nmFantasia"), db::ParamDir::In, util::RetornaNulo(d.nmFantasia))
        .addParam(QStringLiteral("nmPlano"), db::ParamDir::In, util::RetornaNulo(d.nmPlano))
        .addParam(QStringLiteral("cdCNPJBasico"), db::ParamDir::In, util::RetornaNulo(d.cdCNPJBasico))
        .addParam(QStringLiteral("idLogomarca"), db::ParamDir::In,
                  inclui || d.idLogomarca <= 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(d.idLogomarca))
        .addParam(QStringLiteral("idImagemLogomarca"), db::ParamDir::In, util::RetornaNulo(d.idImagemLogomarca))
        .addParam(QStringLiteral("flDesativado"), db::ParamDir::In, d.flDesativado)
        .addParam(QStringLiteral("dsPorta"), db::ParamDir::In, util::RetornaNulo(d.dsPorta))
        .addParam(QStringLiteral("dsHost"), db::ParamDir::In, util::RetornaNulo(d.dsHost))
        .addParam(QStringLiteral("dsEmail"), db::ParamDir::In, util::RetornaNulo(d.dsEmail))
        .addParam(QStringLiteral("dsSenha"), db::ParamDir::In, senha(d.dsSenha, d.limpaSenha))
        .addParam(QStringLiteral("dsEmailPosVenda"), db::ParamDir::In, util::RetornaNulo(d.dsEmailPosVenda))
        .addParam(QStringLiteral("dsSenhaPosVenda"), db::ParamDir::In, senha(d.dsSenhaPosVenda, d.limpaSenhaPosVenda))
        .addParam(QStringLiteral("dsEmailAssinatura"), db::ParamDir::In, util::RetornaNulo(d.dsEmailAssinatura))
        .addParam(QStringLiteral("dsSenhaAssinatura"), db::ParamDir::In,
                  senha(d.dsSenhaAssinatura, d.limpaSenhaAssinatura))
        .addParam(QStringLiteral("flTrevalto"), db::ParamDir::In, d.flTrevalto)
        .addParam(QStringLiteral("idEmpresaTrevalto"), db::ParamDir::In,
                  d.idEmpresaTrevalto < 1 ? QVariant(QMetaType::fromType<int>()) : QVariant(d.idEmpresaTrevalto))
        .addParam(QStringLiteral("idEnderecoMatriz"), db::ParamDir::In, util::RetornaNulo(d.idEnderecoMatriz))
        .addParam(QStringLiteral("cdCNPJMatriz"), db::ParamDir::In, util::RetornaNulo(util::RetornaNumeros(d.cdCNPJMatriz)))
        .addParam(QStringLiteral("nnEnderecoMatriz"), db::ParamDir::In, util::RetornaNulo(d.nnEnderecoMatriz))
        .addParam(QStringLiteral("dsChaveSegredo"), db::ParamDir::In, chaveSegredos)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

int CadastroEmpresa::Grava(const TIniFile *config, TEmpresaDados &d)
{
    // Taken before the call because d.idEmpresa is overwritten below.
    const bool inclui = d.idEmpresa <= 0;
    db::StoredProc sp;
    Parametros(sp, d, ChaveSegredos(config));
    sp.execProc();
    // Only an insert has an output key to read. It is stored in d as well, so saving the same d
    // again becomes an update. If execProc throws, d keeps its old key.
    if (inclui)
        d.idEmpresa = sp.param(QStringLiteral("idEmpresa")).toInt();
    return d.idEmpresa;
}

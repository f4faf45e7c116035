/*
 * Validates a branch record and saves it through a stored procedure. ValidaGravacao and
 * AbreviacaoRepetida are separate checks that the caller has to run first, because Grava calls
 * neither. Grava lets Parametros choose between insert and update and fill the parameters, then
 * executes. An idFilial of 0 or less means a new branch throughout, and after an insert the new
 * key is written back into the caller's record.
 */
#include "registries/CadastroFilial.h"
#include "core/db/Consulta.h"
#include "core/util/Validadores.h"
#include "core/db/StoredProc.h"

const QString CadastroFilial::MsgCNPJ = QStringLiteral("O CNPJ da filial deve conter o mesmo CNPJ Básico da Empresa!");
const QString CadastroFilial::MsgRamo = QStringLiteral("Selecione um Ramo de Atividade apropriado para esta filial.");
const QString CadastroFilial::MsgEmpresa = QStringLiteral("Selecione a Empresa da filial.");

// Relies on the company text ending with the formatted basic CNPJ, which takes exactly 10
// characters: "Empresa 2 - 12.345.678" is cut to "12.345.678" and gives "12345678". Cutting first
// keeps digits in the company's name, such as the 2, out of the result. A change in how the
// company text is composed breaks this.
QString CadastroFilial::CnpjBasicoDaEmpresa(const QString &textoEmpresa)
{
    return util::RetornaNumeros(textoEmpresa.trimmed().right(10));
}

// Returns the message of the first failed check, or an empty string when the record may be saved.
// The company comes first because the CNPJ check takes its reference value from the company's
// text.
QString CadastroFilial::ValidaGravacao(bool empresaEscolhida, const QString &textoEmpresa, const QString &cnpjDigitos,
                                       bool ramoEscolhido)
{
    if (!empresaEscolhida)
        return MsgEmpresa;
    const QString basico = CnpjBasicoDaEmpresa(textoEmpresa);
    // Branches of one company share the first 8 digits of the CNPJ, so 12.345.678/0001-95 fits the
    // company 12.345.678. The size test is needed as well: a company text without digits gives an
    // empty basic number, which would otherwise equal the start of an empty CNPJ.
    if (basico.size() != 8 || util::RetornaNumeros(cnpjDigitos).left(8) != basico)
        return MsgCNPJ;
    if (!ramoEscolhido)
        return MsgRamo;
    return QString();
}

// Searches with the trimmed upper-case form because Parametros stores the abbreviation that way;
// the two must change together. The current id is excluded so that saving a branch again does not
// clash with its own row.
bool CadastroFilial::AbreviacaoRepetida(const QString &abreviacao, int idFilialAtual)
{
    return db::Volte(QStringLiteral("select count(*) as qt from tbgFilial where rtrim(dsAbreviacao) = :abrev"
                                    " and idFilial <> :id"),
                     QStringLiteral("qt"),
                     QVariantMap{{QStringLiteral("abrev"), abreviacao.trimmed().toUpper()},
                                 {QStringLiteral("id"), idFilialAtual}},
                     0).toInt() > 0;
}

// Prepares sp without executing it. Old parameters are cleared first, so the same object can be
// filled again.
void CadastroFilial::Parametros(db::StoredProc &sp, const TFilialDados &d)
{
    const bool inclui = d.idFilial <= 0;
    sp.clearParams();
    // Insert and update take the same parameter list; only the direction of idFilial differs,
    // being output for a new branch and input for an existing one.
    sp.setProcName(inclui ? QStringLiteral("SPItbgFilial2") : QStringLiteral("SPUtbgFilial2"));
    if (inclui)
        sp.addParam(QStringLiteral("idFilial"), db::ParamDir::Out);
    else
        sp.addParam(QStringLiteral("idFilial"), db::ParamDir::In, d.idFilial);
    // A null that still carries the text type, used below for the phones of the on-duty branch.
    const QVariant nuloTexto(QMetaType::fromType<QString>());
    // Some values are normalised on the way: the CNPJ and the toll-free number are reduced to
    // digits, the abbreviation is trimmed and upper-cased. An idPessoaJuridica below 1 and a
    // vlPisoCerimonial of 0 or less go as typed nulls. The on-duty phones are sent only together
    // with an on-duty branch, so clearing that branch clears its phones too. Fields passed
    // straight from d, such as idCoordenador or idRegional, reach the procedure as they are, zero
    // included. idEmpresaENotas is a fixed empty string and does not come from the record.
    sp.addParam(QStringLiteral("nmFilial"), db::ParamDir::In, d.nmFilial)
        .addParam(QStringLiteral("idLogradouro"), db::ParamDir::In, d.idLogradouro)
        .addParam(QStringLiteral("dsComplemento"), db::ParamDir::In, d.dsComplemento)
        .addParam(QStringLiteral("nnEndereco"), db::ParamDir::In, d.nnEndereco)
        .addParam(QStringLiteral("idCoordenador"), db::ParamDir::In, d.idCoordenador)
        .addParam(QStringLiteral("idRegional"), db::ParamDir::In, d.idRegional)
        .addParam(QStringLiteral("flDesativada"), db::ParamDir::In, d.flDesativada)
        .addParam(QStringLiteral("dsAbreviacao"), db::ParamDir::In, d.dsAbreviacao.trimmed().toUpper())
        .addParam(QStringLiteral("idEmpresa"), db::ParamDir::In, d.idEmpresa)
        .addParam(QStringLiteral("idEmpresaContabil"), db::ParamDir::In, d.idEmpresaContabil)
        .addParam(QStringLiteral("cdCNPJ"), db::ParamDir::In, util::RetornaNumeros(d.cdCNPJ))
        .addParam(QStringLiteral("cdTelefones"), db::ParamDir::In, d.cdTelefones)
        .addParam(QStringLiteral("idPessoaJuridica"), db::ParamDir::In,
                  d.idPessoaJuridica < 1 ? QVariant(QMetaType::fromType<int>()) : QVariant(d.idPessoaJuridica))
        .addParam(QStringLiteral("idCoordenacaoADM"), db::ParamDir::In, d.idCoordenacaoADM)
        .addParam(QStringLiteral("idCoordenacaoCOM"), db::ParamDir::In, d.idCoordenacaoCOM)
        .addParam(QStringLiteral("idBanco"), db::ParamDir::In, d.idBanco)
        .addParam(QStringLiteral("cdEmail"), db::ParamDir::In, d.cdEmail)
        .addParam(QStringLiteral("idUsuarioBaixaBoleto"), db::ParamDir::In, util::RetornaNulo(d.idUsuarioBaixaBoleto))
        .addParam(QStringLiteral("idUsuarioBaixaDebito"), db::ParamDir::In, util::RetornaNulo(d.idUsuarioBaixaDebito))
        .addParam(QStringLiteral("idUsuarioBaixaRecorrencia"), db::ParamDir::In, util::RetornaNulo(d.idUsuarioBaixaRecorrencia))
        .addParam(QStringLiteral("flFilialPrestadoraServico"), db::ParamDir::In, d.flFilialPrestadoraServico)
        .addParam(QStringLiteral("flFilialPrestadoraTraslado"), db::ParamDir::In, d.flFilialPrestadoraTraslado)
        .addParam(QStringLiteral("flFilialPrestadoraTanato"), db::ParamDir::In, d.flFilialPrestadoraTanato)
        .addParam(QStringLiteral("flFilialPrestadoraCortejo"), db::ParamDir::In, d.flFilialPrestadoraCortejo)
        .addParam(QStringLiteral("idFilialAdministrativa"), db::ParamDir::In, d.idFilialAdministrativa)
        .addParam(QStringLiteral("idTipoFilial"), db::ParamDir::In, d.idTipoFilial)
        .addParam(QStringLiteral("idRamoDeAtividade"), db::ParamDir::In, d.idRamoDeAtividade)
        .addParam(QStringLiteral("celCorporativo"), db::ParamDir::In, d.celCorporativo)
        .addParam(QStringLiteral("celCorporativoGerente"), db::ParamDir::In, d.celCorporativoGerente)
        .addParam(QStringLiteral("dsLatitude"), db::ParamDir::In, d.dsLatitude)
        .addParam(QStringLiteral("dsLongitude"), db::ParamDir::In, d.dsLongitude)
        .addParam(QStringLiteral("flImprimeCarneGrande"), db::ParamDir::In, d.flImprimeCarneGrande)
        .addParam(QStringLiteral("vlPisoCerimonial"), db::ParamDir::In,
                  d.vlPisoCerimonial > 0 ? QVariant(d.vlPisoCerimonial) : QVariant(QMetaType::fromType<double>()))
        .addParam(QStringLiteral("idFilialFinanceira"), db::ParamDir::In, util::RetornaNulo(d.idFilialFinanceira))
        .addParam(QStringLiteral("flExibeWeb"), db::ParamDir::In, d.flExibeWeb)
        .addParam(QStringLiteral("idFilialPlantao"), db::ParamDir::In, util::RetornaNulo(d.idFilialPlantao))
        .addParam(QStringLiteral("cdTelefonesFilialPlantao"), db::ParamDir::In,
                  d.idFilialPlantao > 0 ? util::RetornaNulo(d.cdTelefonesFilialPlantao) : nuloTexto)
        .addParam(QStringLiteral("idEmpresaENotas"), db::ParamDir::In, QString())
        .addParam(QStringLiteral("flBoletoEmTela"), db::ParamDir::In, d.flBoletoEmTela)
        .addParam(QStringLiteral("idFilialNFSe"), db::ParamDir::In, util::RetornaNulo(d.idFilialNFSe))
        .addParam(QStringLiteral("vlAliquotaISS"), db::ParamDir::In, d.vlAliquotaISS)
        .addParam(QStringLiteral("flBoletoEmTelaRestrito"), db::ParamDir::In, d.flBoletoEmTelaRestrito)
        .addParam(QStringLiteral("cdTelefoneGratuito"), db::ParamDir::In,
                  util::RetornaNulo(util::RetornaNumeros(d.cdTelefoneGratuito)))
        .addParam(QStringLiteral("dsEmailPosServico"), db::ParamDir::In, util::RetornaNulo(d.dsEmailPosServico))
        .addParam(QStringLiteral("idImagemLogo"), db::ParamDir::In, util::RetornaNulo(d.idImagemLogo))
        .addParam(QStringLiteral("flLiberaPulseiraOS"), db::ParamDir::In, d.flLiberaPulseiraOS)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

int CadastroFilial::Grava(TFilialDados &d)
{
    // Must use the same condition as Parametros, since it decides below whether idFilial was
    // registered as an output.
    const bool inclui = d.idFilial <= 0;
    db::StoredProc sp;
    Parametros(sp, d);
    sp.execProc();
    // If execProc throws, this is not reached and the record keeps its old id, so a second attempt
    // is again treated as an insert.
    if (inclui)
        d.idFilial = sp.param(QStringLiteral("idFilial")).toInt();
    return d.idFilial;
}

/*
 * Prepares, checks and records a cash withdrawal, then builds the text line that authenticates it.
 * No state is kept between the calls: the caller carries the names, the amount and the returned
 * moment from one to the next. ChecaSangria has to be asked before RegistraSangria, which itself
 * tests only the length of the description and passes the amount on as given.
 */
#include "cashdesk/baixa/Sangria.h"

#include "cashdesk/autenticacao/Autenticacao.h"
#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

namespace cashdesk {

DadosDaSangria LeDadosDaSangria(const TSessaoUsuario &sessao)
{
    DadosDaSangria d;
    d.nmCaixa = sessao.Nome.trimmed();
    // Both lookups bind the same branch, that of the logged user, so the two names belong
    // together.
    const QVariantMap filial{{QStringLiteral("f"), sessao.idFilialUsuario}};
    d.nmFilialAdministrativa = db::Volte(QStringLiteral("select FA.nmFilialAdministrativa from tbgFilialAdministrativa FA"
                                                        " join tbgFilial F on F.idFilialAdministrativa = FA.idFilialAdministrativa"
                                                        " where F.idFilial = :f"),
                                         QStringLiteral("nmFilialAdministrativa"), filial)
                                   .toString()
                                   .trimmed();
    d.nmFilial = db::Volte(QStringLiteral("select nmFilial from tbgFilial where idFilial = :f"), QStringLiteral("nmFilial"), filial)
                     .toString()
                     .trimmed();
    return d;
}

QString ChecaSangria(util::Dinheiro vlSangria, const QString &dsSangria)
{
    // The amount is tested first, so when both fields are missing only the message about the
    // amount comes back.
    if (vlSangria.zero() || vlSangria.negativo())
        return QStringLiteral("Informe o valor da sangria (maior que zero).");
    // Trimmed for the test only: a description of nothing but spaces counts as missing.
    if (dsSangria.trimmed().isEmpty())
        return QStringLiteral("Informe a descrição da sangria.");
    return QString();
}

SangriaRegistrada RegistraSangria(const TSessaoUsuario &sessao, util::Dinheiro vlSangria, const QString &dsSangria)
{
    // Tested before the server is asked for anything. The text counts untrimmed, so 150 characters
    // pass and 151 throw, trailing spaces included.
    if (dsSangria.size() > kMaxDescricaoSangria)
        throw db::DbError(QStringLiteral("A descrição da sangria pode ter no máximo %1 caracteres.").arg(kMaxDescricaoSangria));
    SangriaRegistrada r;
    // Read once and kept in the result, so the moment the caller gets is the very one sent to the
    // procedure.
    r.dtEfetivacao = sessao.DataServidor();
    const QVariantMap saida = db::executaProc(QStringLiteral("SPIcntSangria2"),
                                              {{QStringLiteral("idSangria"), QVariant(), db::ParamDir::Out},
                                               {QStringLiteral("idUsuario"), sessao.idUsuario},
                                               {QStringLiteral("idFilialSangria"), sessao.idFilialUsuario},
                                               {QStringLiteral("vlSangria"), vlSangria.paraVariant()},
                                               {QStringLiteral("dtEfetivacao"), r.dtEfetivacao},
                                               {QStringLiteral("dsSangria"), dsSangria}});
    // A result without idSangria gives an invalid QVariant, whose toInt is 0, so it ends in the
    // exception below just as an id of 0 does.
    r.idSangria = saida.value(QStringLiteral("idSangria")).toInt();
    if (r.idSangria <= 0)
        throw db::DbError(QStringLiteral("A sangria não foi registrada."));
    return r;
}

QString LinhaDaSangria(const DadosDaSangria &dados, util::Dinheiro vlSangria, const QDateTime &dtSangria,
                       const QDateTime &dtConfirmacao, const QString &login)
{
    // The order of the fields is the format of the line. The two moments stand side by side and
    // have the same type, so the compiler would not notice them swapped.
    return LinhaDeAutenticacao({QStringLiteral("00"), dados.nmCaixa, dados.nmFilialAdministrativa, dados.nmFilial,
                                CampoValor(vlSangria), CampoDataHora(dtSangria), CampoDataHora(dtConfirmacao)},
                               login);
}

} // namespace cashdesk

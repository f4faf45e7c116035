/*
 * Runs the whole batch as one blocking server procedure and turns both ways it can fail, a reason
 * returned in dsErro or an exception, into false plus a message. The two counters describe the
 * latest run only.
 */
#include "salesforce/promocoes/CuponsRetroativos.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"

namespace promocoes {

bool TCuponsRetroativos::Executa(QString &Erro)
{
    // Zeroed first, so a call that throws leaves 0 rather than the previous run's counts.
    m_candidatos = 0;
    m_cupons = 0;
    auto status = [this](const QString &t) {
        if (Status)
            Status(t);
    };
    try {
        status(QStringLiteral("Fazendo select... "));
        status(QStringLiteral("Gerando cupons... "));
        const QVariantMap r = TAcao::Proc(QStringLiteral("SPGeraCuponsRetroativos"),
                                          {{QStringLiteral("qtCandidatos"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("qtCupons"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("dsErro"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                          m_conn);
        // Stored before dsErro is examined, so the counts the server returned with a refusal
        // remain readable after Executa gives false.
        m_candidatos = r.value(QStringLiteral("qtCandidatos")).toInt();
        m_cupons = r.value(QStringLiteral("qtCupons")).toInt();
        const QString falha = r.value(QStringLiteral("dsErro")).toString();
        if (!falha.isEmpty()) {
            Erro = falha;
            return false;
        }
    } catch (const std::exception &e) {
        Erro = TextoDaFalhaDaAcao(e);
        return false;
    }
    Erro.clear();
    return true;
}

} // namespace promocoes

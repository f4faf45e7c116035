#include "salesforce/promocoes/CuponsRetroativos.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"

#include <QList>

namespace promocoes {

bool TCuponsRetroativos::Executa(QString &Erro)
{
    m_candidatos = 0;
    m_cupons = 0;
    auto status = [this](const QString &t) {
        if (Status)
            Status(t);
    };
    try {
        status(QStringLiteral("Fazendo select... "));
        QList<int> faturas;
        {
            db::Query q(m_conn);
            q.setSQL(QStringLiteral("select idFatura from fnCuponsRetroativosCandidatos()"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                faturas << q.fieldByName(QStringLiteral("idFatura")).asInteger();
        }
        m_candidatos = faturas.size();
        status(QStringLiteral("Gerando cupons... "));
        for (int i = 0; i < faturas.size(); ++i) {
            if (i > 0 && i % 100 == 0)
                status(QStringLiteral("Gerando cupons... %1%").arg(i * 100 / faturas.size()));
            const QVariantMap r = TAcao::Proc(QStringLiteral("SPGeraCuponsRetroativosFatura"),
                                              {{QStringLiteral("idFatura"), faturas[i]},
                                               {QStringLiteral("qtCupons"), QVariant(), db::ParamDir::Out},
                                               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                              m_conn);
            m_cupons += r.value(QStringLiteral("qtCupons")).toInt();
        }
    } catch (const std::exception &e) {
        Erro = TextoDaFalhaDaAcao(e);
        return false;
    }
    Erro.clear();
    return true;
}

} // namespace promocoes

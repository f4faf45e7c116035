#include "contracts/dependentes/Membros.h"
#include "contracts/form/GravacaoContrato.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

#include <cmath>

namespace membros {

int IdadeEmAnos(const QDate &nascimento, const QDateTime &agora)
{
    if (!nascimento.isValid())
        return -1;
    const qint64 ms = QDateTime(nascimento, QTime(0, 0)).msecsTo(agora);
    return int(std::floor(double(ms) / (365.25 * 86400000.0)));
}

ContagemDependentes ContaDependentes(int idContrato)
{
    ContagemDependentes c;
    auto q = db::NovaQuery(QStringLiteral("select * from fnContagemDependentes(:id)"), nullptr,
                           {{QStringLiteral("id"), idContrato}});
    if (q->isEmpty())
        return c;
    auto f = [&q](const char *n) { return q->fieldByName(QString::fromLatin1(n)); };
    c.QtdDep = f("qtdDep").asInteger();
    c.QtdAdic = f("qtdAdic").asInteger();
    c.QtdDepFalecidoCiclo = f("qtdDepFalecidoCiclo").asInteger();
    c.temLimite = !f("limiteDep").value().isNull();
    c.LimiteDep = f("limiteDep").asInteger();
    c.LimiteAdic = f("limiteAdic").asInteger();
    c.qtdServicosCadastrados = f("qtdServicosCadastrados").asInteger();
    c.dtAdesaoServicoUnico = f("dtAdesaoServicoUnico").value().toDate();
    c.DependenteFalecidoForaCiclo = f("flDependenteFalecidoForaCiclo").asBoolean();
    return c;
}

void EventoAlteracao(int idContrato, const QString &texto, int idMotivoCancelamento)
{
    contrato::InsereEventoContrato(texto, false, Local->DataServidor(), 10, idContrato, idMotivoCancelamento);
}

} // namespace membros

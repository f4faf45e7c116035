#pragma once
// The payroll-loan reports: margin notices read at the cash desk, imported loans with the CPF's margin in
// force, and the CPFs imported in a month (report or the "CONSIGNADOS" workbook). Only users of the
// branches the reader sees are listed.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QString>

namespace office {
class PastaDeTrabalho;
}

namespace consignado {

struct FiltroConsignado {
    int idUsuarioSessao = 0;
    QDate inicio, fim;
    int idRegional = 0, idFilialAdm = 0, idFilial = 0, idUsuario = 0;
};
// "A Data Inicial digitada é inválida!" / "A Data Final digitada é inválida!", or empty.
QString ValidaPeriodoConsignado(const FiltroConsignado &f);

db::ConsultaMontada ConsultaNotificacoes(const FiltroConsignado &f);          // "Relatorio"
db::ConsultaMontada ConsultaResumoNotificacoes(const FiltroConsignado &f);    // "Resumo"
db::ConsultaMontada ConsultaEmprestimos(const FiltroConsignado &f);           // "Relatorio"

// "MM/yyyy" typed: the month's first day, invalid when wrong ("A Referência Inicial está Informada Errada!").
QDate MesDeReferencia(const QString &mes);
// 0 all, 1 only CPFs of a person holding a contract, 2 only the others.
db::ConsultaMontada ConsultaImportacaoCPF(int idUsuarioSessao, const QDate &mes, int tipo);
// The sheet "CONSIGNADOS" of the rows of ConsultaImportacaoCPF; `linhas` as (CPF, registration, limit).
void MontaPlanilhaConsignados(office::PastaDeTrabalho &pasta, const QList<QStringList> &linhas,
                              const QString &tipo, const QString &mes);

} // namespace consignado

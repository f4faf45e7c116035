#pragma once
// The two contract workbooks: contracts active in a competence month, and the funeral services per company.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace office { class PastaDeTrabalho; class Planilha; }
namespace db { class Query; }

namespace contratos {

// "mm/yyyy" naming a real month ("01/" + competence is a valid date).
bool CompetenciaValida(const QString &competencia);

struct LinhaCompetencia {
    QString empresa, regional, filialAdm, filial, area;
    QVariant cdContrato;          // the contract code, written as a number
    QString dtAdesao;             // "dd/mm/yyyy", kept as text
    QVariant ddVencimento;
    QString titular, documento, contatos, servicos;
};

// Reads every row of the competence query (fields nmRazaoSocial ... dsServico); the holder's document comes
// punctuated as a CPF or, for a company, as a CNPJ.
QVector<LinhaCompetencia> LinhasDaCompetencia(db::Query &q);

// Sheet "Contratos": title, competence, header on row 5, one row per contract from row 6 and the totals
// row after them, whose column 10 counts the numeric contract codes of column F (=COUNT(F5:F<last>)).
office::Planilha *PlanilhaCompetencia(office::PastaDeTrabalho &pasta, const QString &competencia,
                                      const QVector<LinhaCompetencia> &linhas, const QColor &corDoSistema);

struct ServicoFunerario {
    QString empresa;              // empty in the section of services without a company
    QString servico;
    QVariant vlAntigo, vlAtual, vlNovo;   // money, as the query gives it
    QStringList empresasDoServico;        // the repeated services' section: every company of the service
};

// Sheet "Serviços Funerários Ativos" with the three sections: services of a single company link (blocks
// per company with their totals), services without a company, services of more than one company.
office::Planilha *PlanilhaServicosFunerarios(office::PastaDeTrabalho &pasta, const QStringList &empresasEscolhidas,
                                             const QVector<ServicoFunerario> &unicos,
                                             const QVector<ServicoFunerario> &semEmpresa,
                                             const QVector<ServicoFunerario> &repetidos);

} // namespace contratos

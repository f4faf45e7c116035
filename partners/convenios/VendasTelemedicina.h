#pragma once
// Telemedicine sales report: the sale, fee and payment-status rows of the services billed per person,
// read in two queries, and the report's datasets (analytic or synthetic) built from them in memory; the
// same datasets as a workbook.
#include "core/report/RowSource.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace office { class PastaDeTrabalho; }

namespace conveniados {

// The period (the end day counts whole) and the keys chosen in the eight lists (empty: no condition).
// The branches are always those the user sees (the own branch and the visibility list).
struct FiltroTelemedicina {
    int idUsuario = 0;
    QDate inicio, fim;
    QList<int> empresas, regionais, filiaisAdm, filiais;
    QList<int> geares, gecoms;          // regional and commercial managers of the sale's hierarchy
    QList<int> vendedores, funcionarios; // both narrow the seller
};

// What sale and fee rows share: the contract, its place, the seller and the hierarchy above him.
struct VendaTelemedicina {
    QString cdContrato, nmFilial, nmFuncionarioVenda, nmRegional;
    QString nmFuncionarioGecom, nmFuncionarioGeare, nmFuncionarioSucre;   // empty when the role is missing
    QDate dtAdesao;
};

// One sale row: a sold service billed per person (new sale) or an add-on of one.
struct LinhaVendaTelemedicina : VendaTelemedicina {
    int idStatus = 0;          // the contract's commercial payment status; 0 without contract or status
    int qtPessoas = 0;         // covered persons (read for the synthetic form only)
    double vlServico = 0, vlAdesao = 0;   // catalogue prices of the service
};

// One paid invoice line of a sold service.
struct LinhaMensalidadeTelemedicina : VendaTelemedicina {
    double vlServico = 0;
    QString cdReferencia;
    QDate dtPago;
};

// Sale rows with the sale or adhesion date in the period, by branch name then contract code.
QList<LinhaVendaTelemedicina> LeVendasTelemedicina(const FiltroTelemedicina &f, bool comPessoas);
// Paid fee rows of the same sales with the payment date in the period, in the same order.
QList<LinhaMensalidadeTelemedicina> LeMensalidadesTelemedicina(const FiltroTelemedicina &f);

// The lists of the screen (columns chave, texto). The place lists hold only branches the user sees, of
// line of business 1, narrowed by the checked upper levels (:empresas, :regionais, :filiaisAdm, arrays of
// keys) and :logado (the user); the people lists read each employee's latest career.
QString SqlEmpresasTelemedicina();
QString SqlRegionaisTelemedicina();
QString SqlFiliaisAdmTelemedicina();
QString SqlFiliaisTelemedicina();
QString SqlFuncionariosTelemedicina(const QString &condicao);   // "idCargo = 67", "flVenda" ...

// A dataset held in memory, under the name the templates use.
struct TabelaTelemedicina {
    QString nome;
    QStringList campos;
    QVector<QVector<QVariant>> linhas;
    int coluna(const QString &campo) const;   // -1 when absent
    QVariant valor(int linha, const QString &campo) const;
};

// The datasets of one form, in the order they are built.
struct DadosTelemedicina {
    bool sintetico = false;
    QList<TabelaTelemedicina> tabelas;
    const TabelaTelemedicina *tabela(const QString &nome) const;
};

// The eleven analytic datasets: sales, sales summaries, fees, fee summaries, status per branch and per
// regional.
DadosTelemedicina MontaAnaliticoTelemedicina(const QList<LinhaVendaTelemedicina> &vendas,
                                             const QList<LinhaMensalidadeTelemedicina> &mensalidades);
// The three synthetic datasets: sales, fees and status.
DadosTelemedicina MontaSinteticoTelemedicina(const QList<LinhaVendaTelemedicina> &vendas,
                                             const QList<LinhaMensalidadeTelemedicina> &mensalidades);
// Reads the rows and builds the form's datasets.
DadosTelemedicina DadosVendasTelemedicina(const FiltroTelemedicina &f, bool sintetico);

// A dataset as the report reads it (the table must outlive the source).
class LinhasTelemedicina : public report::RowSource {
public:
    explicit LinhasTelemedicina(const TabelaTelemedicina &t) : m_t(t) {}
    int fieldIndex(const QString &name) override { return m_t.coluna(name); }
    bool seek(int row) override;
    int current() const override { return m_row; }
    QVariant value(int col) const override;
    QStringList fieldNames() override { return m_t.campos; }
private:
    const TabelaTelemedicina &m_t;
    int m_row = 0;
};

// The workbook: one sheet per dataset, tabs in the order the report's users know (the analytic one from
// "Adimplencia Regional" to "Vendas", the synthetic one "Adimplencia", "Mensalidade", "Vendas"). The period
// is the two dates as typed.
void MontaPlanilhasTelemedicina(office::PastaDeTrabalho &pasta, const DadosTelemedicina &dados, const QString &inicio,
                                const QString &fim, const QColor &corSistema);

} // namespace conveniados

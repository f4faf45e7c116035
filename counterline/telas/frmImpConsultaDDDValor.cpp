/*
 * Fetches the provider's products with their area codes and previews them as a report. Each click
 * empties CDS, refills it through a client built from the program's recharge settings and the
 * screen's login, and then loads the layout. The report reads the records through a row source
 * that refers to CDS without copying it, so the list has to stay unchanged while the report is
 * using it.
 */
#include "counterline/telas/frmImpConsultaDDDValor.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/report/RowSource.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "counterline/recargas/LancamentosRV.h"
#include "counterline/telas/frmDialogosRecarga.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace recargas;

namespace {

// The records of the area-code list as the report reads them.
class LinhasDDD : public report::RowSource {
public:
    explicit LinhasDDD(const QList<LinhaDDD> &l) : m_l(l) {}
    int fieldIndex(const QString &name) override
    {
        // The position of a name here is the column number that value() switches on, so both must
        // change together: "DDD" is at 5 and case 5 returns l.ddd.
        static const QStringList campos{QStringLiteral("idProduto"), QStringLiteral("nmProduto"), QStringLiteral("vlProduto"),
                                        QStringLiteral("dsProvedor"), QStringLiteral("dsProvedorTipo"), QStringLiteral("DDD")};
        for (int i = 0; i < campos.size(); ++i)
            if (campos.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    bool seek(int row) override
    {
        // The row is kept even when it is out of range. With 3 records, seek(3) returns false and
        // value() then gives empty variants.
        m_row = row;
        return row >= 0 && row < m_l.size();
    }
    int current() const override { return m_row; }
    QVariant value(int col) const override
    {
        if (m_row < 0 || m_row >= m_l.size())
            return QVariant();
        const LinhaDDD &l = m_l.at(m_row);
        switch (col) {
        case 0: return l.idProduto;
        case 1: return l.nmProduto;
        case 2: return l.vlProduto.paraDouble();
        case 3: return l.dsProvedor;
        case 4: return l.dsProvedorTipo;
        case 5: return l.ddd;
        default: return QVariant();
        }
    }

private:
    // A reference, so the list passed in must outlive this object.
    const QList<LinhaDDD> &m_l;
    int m_row = 0;
};

} // namespace

TfrmImpConsultaDDDValor::TfrmImpConsultaDDDValor(QWidget *parent)
    : TJanelaDoProvedorRV(parent, QStringLiteral("frmImpConsultaDDDValor"), QStringLiteral("Consulta de Valores e DDD para Recargas"),
                          114000042, QStringLiteral("Lista os produtos do provedor com os DDDs atendidos."),
                          {QStringLiteral("btnVisualizar"), QStringLiteral("Visualizar"), 0, nullptr, [this] { btnVisualizarClick(); }})
{
    btnVisualizar = btnAcao;
}

void TfrmImpConsultaDDDValor::btnVisualizarClick()
{
    // Emptied first, so a call that fails below leaves no records of an earlier click.
    CDS.clear();
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor restores the cursor even when the provider call throws, and the block
        // ends before any message or preview appears.
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        TClienteRV cliente(ConfigRecargasDoPrograma());
        CDS = ListaDDDValor(BuscaPortfolio(cliente, LoginR, SenhaR));
    }
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("ListaDDDValor"), r))
        return;
    LinhasDDD linhas(CDS);
    r.setDataset(QStringLiteral("Lista"), &linhas);
    // These rewrite values the report already holds, so they have to follow CarregaRelatorio.
    r.setVariable(QStringLiteral("Aplicacao"), r.variable(QStringLiteral("Aplicacao")).toString().toUpper());
    r.setVariable(QStringLiteral("Copyright"), r.variable(QStringLiteral("Copyright")).toString().toUpper());
    r.setVariable(QStringLiteral("Usuario"), r.variable(QStringLiteral("Usuario")).toString().toUpper());
    r.preview(this);
}

QV_REGISTRA_TELA(TfrmImpConsultaDDDValor);

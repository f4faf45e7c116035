/*
 * Previews a health card from ten typed names, without reading them from a database. The edits are
 * gathered in order into a one-row source, and the report finds each name by its field name; that
 * order is what ties the edits to the fields.
 */
#include "partners/telas/frmImpCartaoSaude2.h"

#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/report/RowSource.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpCartaoSaude2);

namespace {

// The one row of the card: Titular and Dependente1 to Dependente9.
class LinhaCartao : public report::RowSource {
public:
    explicit LinhaCartao(QStringList nomes) : m_nomes(std::move(nomes)) {}
    // The column is the position in the name list: 0 for the holder, 1 to 9 for the dependants, -1
    // for an unknown field. Case does not matter.
    int fieldIndex(const QString &name) override
    {
        if (name.compare(QLatin1String("Titular"), Qt::CaseInsensitive) == 0)
            return 0;
        for (int i = 1; i <= 9; ++i)
            if (name.compare(QStringLiteral("Dependente%1").arg(i), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // The row is stored even when it does not exist, so value() then gives an empty QVariant.
    bool seek(int row) override
    {
        m_row = row;
        return row == 0;
    }
    int current() const override { return m_row; }
    QVariant value(int col) const override { return m_row == 0 && col >= 0 && col < m_nomes.size() ? m_nomes.at(col) : QVariant(); }

private:
    QStringList m_nomes;
    int m_row = 0;
};

} // namespace

TfrmImpCartaoSaude2::TfrmImpCartaoSaude2(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Cartão Saúde"), parent)
{
    setObjectName(QStringLiteral("frmImpCartaoSaude2"));
    for (int i = 0; i < 10; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(i == 0 ? QStringLiteral("edtTitular") : QStringLiteral("edtDependente%1").arg(i));
        filtros->addRow(i == 0 ? QStringLiteral("Titular:") : QStringLiteral("Dependente %1:").arg(i), e);
        edtNomes << e;
    }
    btnAtualizaCartao = NovoBotao("btnAtualizaCartao", QStringLiteral("Limpar Campos"), [this] { btnAtualizaCartaoClick(); });
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpCartaoSaude2::btnVisualizarClick()
{
    QStringList nomes;
    for (const QLineEdit *e : edtNomes)
        nomes << e->text();
    // The report gets only a pointer to this row, so it is declared first and outlives the report.
    LinhaCartao linha(nomes);
    report::Report r;
    {
        // The block ends the waiting notice's life before the card is shown.
        Carregando c(QStringLiteral("Gerando cartão...\nAguarde..."));
        if (!r.load(QStringLiteral("CartaoSaude")))
            return;
    }
    r.setDataset(QStringLiteral("Principal"), &linha);
    Mostra(r);
}

void TfrmImpCartaoSaude2::btnAtualizaCartaoClick()
{
    for (QLineEdit *e : edtNomes)
        e->clear();
}

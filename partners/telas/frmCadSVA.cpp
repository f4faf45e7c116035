/*
 * Maintains the records of table fisSVA, each holding a description and six money values: an old,
 * a current and a new one for both cost and sale. The constructor builds the fields and declares
 * the parameters of the insert, update and delete procedures. MontaQry then selects rows,
 * SetFields copies the current row to the fields, and SetInsert, SetUpdate and SetDelete send it
 * back. ChaveID ties these steps together: SetFields or SetInsert sets it, and the update, the
 * delete and the single-record query read it.
 */
#include "partners/telas/frmCadSVA.h"

#include "core/Telas.h"
#include "core/db/SqlText.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadSVA);

namespace {
// Column and parameter names, cost first and then sale, each as old, current, new. Every array of
// edits here follows this same order, because values are paired with names by index alone;
// reordering one list without the others would store a value in the wrong column.
const char *kValores[] = {"vlCustoAntigo", "vlCustoAtual", "vlCustoNovo", "vlVendaAntigo", "vlVendaAtual", "vlVendaNovo"};
}

TfrmCadSVA::TfrmCadSVA(QWidget *parent) : TfrmCad_SP2(parent)
{
    setObjectName(QStringLiteral("frmCadSVA"));
    setWindowTitle(QStringLiteral("Cadastro de SVA"));
    SetTag(this, 102031700);
    DefineTabela(QStringLiteral("fisSVA"), QStringLiteral("idSVA"));
    AdicionaColunaGrade(QStringLiteral("dsSVA"), QStringLiteral("Descrição"), 350);
    AdicionaColunaGrade(QStringLiteral("vlCustoAtual"), QStringLiteral("Vl. Custo Atual"), 80, TFloatColumn);
    AdicionaColunaGrade(QStringLiteral("vlVendaAtual"), QStringLiteral("Vl. Venda Atual"), 80, TFloatColumn);
    cmbLocalizaPor->addItem(QStringLiteral("Descrição"));

    auto *v = new QVBoxLayout(tbsDados);
    v->addWidget(new QLabel(QStringLiteral("Descrição"), tbsDados));
    edtDsSVA = new QLineEdit(tbsDados);
    edtDsSVA->setObjectName(QStringLiteral("edtDsSVA"));
    edtDsSVA->setMaxLength(250);
    v->addWidget(edtDsSVA);
    auto *g = new QGridLayout;
    // Holds the addresses of the member pointers, not the edits, so the loop below can create each
    // edit and assign it to its member.
    TFloatEdt **edts[] = {&edtVlCustoAntigo, &edtVlCustoAtual, &edtVlCustoNovo, &edtVlVendaAntigo, &edtVlVendaAtual, &edtVlVendaNovo};
    const QString rotulos[] = {QStringLiteral("Antigo"), QStringLiteral("Atual"), QStringLiteral("Novo")};
    for (int grupo = 0; grupo < 2; ++grupo) {
        auto *t = new QLabel(grupo == 0 ? QStringLiteral("Valor de Custo") : QStringLiteral("Valor de Venda"), tbsDados);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        // Each group takes two grid rows: headings go to rows 0 and 2, their fields to rows 1 and
        // 3.
        g->addWidget(t, grupo * 2, 0, 1, 3);
        for (int i = 0; i < 3; ++i) {
            auto *e = new TFloatEdt(tbsDados);
            // Turns the column name into the member's name: vlCustoAntigo becomes VlCustoAntigo
            // and then edtVlCustoAntigo.
            e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(kValores[grupo * 3 + i]).replace(0, 1, QLatin1Char('V')));
            e->setValor(0);
            *edts[grupo * 3 + i] = e;
            auto *cel = new QVBoxLayout;
            cel->addWidget(new QLabel(rotulos[i], tbsDados));
            cel->addWidget(e);
            g->addLayout(cel, grupo * 2 + 1, i);
        }
    }
    v->addLayout(g);
    v->addStretch(1);
    QWidget::setTabOrder(edtDsSVA, edtVlCustoAntigo);
    // Six fields need five links, so i stops at 4 and i + 1 reaches the last edit.
    for (int i = 0; i < 5; ++i)
        QWidget::setTabOrder(*edts[i], *edts[i + 1]);

    SPI.setProcName(QStringLiteral("SPIfisSVA"));
    SPI.addParam(QStringLiteral("dsSVA"));
    SPU.setProcName(QStringLiteral("SPUfisSVA"));
    SPU.addParam(QStringLiteral("idSVA")).addParam(QStringLiteral("dsSVA"));
    for (const char *c : kValores) {
        SPI.addParam(QString::fromLatin1(c));
        SPU.addParam(QString::fromLatin1(c));
    }
    // The insert returns the new key as an output, whereas the update above takes idSVA as an
    // input.
    SPI.addParam(QStringLiteral("idSVA"), db::ParamDir::Out).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.setProcName(QStringLiteral("SPDfisSVA"));
    SPD.addParam(QStringLiteral("idSVA")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

// Reloads a single record by ChaveID while inserting, editing or filling the fields; a search
// filters by description instead. Both filters apply when a search also asks for the fields to be
// filled.
void TfrmCadSVA::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.close();
    QRY.clearParams();
    QRY.setSQL(QStringLiteral("select idSVA, dsSVA, vlCustoAntigo, vlCustoAtual, vlCustoNovo, vlVendaAntigo, vlVendaAtual,"
                              " vlVendaNovo from fisSVA where 1 = 1"));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and idSVA = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l && cmbLocalizaPor->currentIndex() == 0) {
        // The wildcards stand in the SQL, so only the typed text goes through EscapaLike. Empty
        // text leaves '%%', which matches every description that is not null.
        QRY.addSQL(QStringLiteral(" and dsSVA like '%' || :texto || '%'"));
        QRY.bind(QStringLiteral("texto"), db::EscapaLike(edtTextoLocaliza->text()));
    }
    QRY.addSQL(QStringLiteral(" order by dsSVA"));
    // A search returns all its matches; any other load stops at 100 rows.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 100"));
    QRY.open();
}

void TfrmCadSVA::SetInsert()
{
    const TFloatEdt *edts[] = {edtVlCustoAntigo, edtVlCustoAtual, edtVlCustoNovo, edtVlVendaAntigo, edtVlVendaAtual, edtVlVendaNovo};
    SPI.setParam(QStringLiteral("dsSVA"), edtDsSVA->text());
    for (int i = 0; i < 6; ++i)
        SPI.setParam(QString::fromLatin1(kValores[i]), edts[i]->Valor());
    SPI.execProc();
    // The key can be read only after execProc has run, and MontaQry needs it to find the new
    // record.
    ChaveID = SPI.param(QStringLiteral("idSVA")).toInt();
}

void TfrmCadSVA::SetUpdate()
{
    const TFloatEdt *edts[] = {edtVlCustoAntigo, edtVlCustoAtual, edtVlCustoNovo, edtVlVendaAntigo, edtVlVendaAtual, edtVlVendaNovo};
    SPU.setParam(QStringLiteral("idSVA"), ChaveID);
    SPU.setParam(QStringLiteral("dsSVA"), edtDsSVA->text());
    for (int i = 0; i < 6; ++i)
        SPU.setParam(QString::fromLatin1(kValores[i]), edts[i]->Valor());
    SPU.execProc();
}

void TfrmCadSVA::SetDelete()
{
    SPD.setParam(QStringLiteral("idSVA"), ChaveID);
    SPD.execProc();
}

void TfrmCadSVA::SetFields()
{
    // With no row the fields and ChaveID keep their previous contents.
    if (QRY.isEmpty())
        return;
    TFloatEdt *edts[] = {edtVlCustoAntigo, edtVlCustoAtual, edtVlCustoNovo, edtVlVendaAntigo, edtVlVendaAtual, edtVlVendaNovo};
    ChaveID = QRY.fieldByName(QStringLiteral("idSVA")).asInteger();
    edtDsSVA->setText(QRY.fieldByName(QStringLiteral("dsSVA")).asString());
    for (int i = 0; i < 6; ++i)
        edts[i]->setValor(QRY.fieldByName(QString::fromLatin1(kValores[i])).value().toDouble());
}

void TfrmCadSVA::Foco()
{
    edtDsSVA->setFocus();
}

/*
 * Prints the winning coupons for a drawn number, with a base class holding what the coupon screens
 * have in common. The base builds the check list and the draw's fields, reads the draw and joins
 * the names of the checked places. The derived screen adds the dates and the Ondrela box,
 * validates the input, opens one of two queries into qryRelatorio and hands it to the matching
 * report template. Dates are checked first, then the draw, and the query runs only when both are
 * good.
 */
#include "salesforce/telas/frmImpCupomPremiado.h"

#include "core/util/Periodo.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "salesforce/promocoes/CuponsPremiados.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpCupomPremiado);

// Also sets the object name before AplicaMetadados runs. The caller gets the list back and
// receives the "mark all" box through marca, while the two number fields go into the base's own
// members.
QListWidget *TfrmImpCupomPremiadoPai::MontaCupons(const QString &objeto, const char *lista, const QString &titulo,
                                                  const char *nomeMarca, QCheckBox **marca)
{
    setObjectName(objeto);
    AplicaMetadados(this);
    colunasListas = 1;
    QListWidget *clb = NovaCheckListComMarca(lista, titulo, nomeMarca, marca, QStringLiteral("Marca/Desmarca todos"));
    edtNumeroSorteado = new TIntegerEdt(this);
    edtNumeroSorteado->setObjectName(QStringLiteral("edtNumeroSorteado"));
    edtQtdCupons = new TIntegerEdt(this);
    edtQtdCupons->setObjectName(QStringLiteral("edtQtdCupons"));
    filtros->addRow(QStringLiteral("Número Sorteado"), edtNumeroSorteado);
    filtros->addRow(QStringLiteral("Qtd de Cupons"), edtQtdCupons);
    return clb;
}

// Both texts go to LeSorteioCupons unconverted, so it alone decides what is valid. An empty result
// means the user has already been told, and the caller has only to stop.
std::optional<promocoes::SorteioCupons> TfrmImpCupomPremiadoPai::Sorteio()
{
    QString mensagem;
    auto sorteio = promocoes::LeSorteioCupons(edtNumeroSorteado->text(), edtQtdCupons->text(), mensagem);
    if (!sorteio) {
        Local->MSG_OK(mensagem, true);
        (edtNumeroSorteado->text().trimmed().isEmpty() ? edtNumeroSorteado : edtQtdCupons)->setFocus();
    }
    return sorteio;
}

// With no place checked the result is an empty string.
QString TfrmImpCupomPremiadoPai::NomesMarcados(const QListWidget *clb)
{
    QStringList nomes;
    for (int i = 0; i < clb->count(); ++i)
        if (clb->item(i)->checkState() == Qt::Checked)
            nomes << clb->item(i)->text().trimmed();
    return nomes.join(QStringLiteral(", "));
}

TfrmImpCupomPremiado::TfrmImpCupomPremiado(QWidget *parent)
    : TfrmImpCupomPremiadoPai(QStringLiteral("Impressão de Cupons Premiados"), parent)
{
    clbFiliais = MontaCupons(QStringLiteral("frmImpCupomPremiado"), "clbFiliais", QStringLiteral("Filiais"),
                             "chbMarcaDesmarcaTodosFilial", &chbMarcaDesmarcaTodosFilial);
    edtDataInicial = NovaData("edtDataInicial", QStringLiteral("Data da Geração dos Cupons - Data Inicial:"));
    edtDataFinal = NovaData("edtDataFinal", QStringLiteral("Data Final:"));
    chkSorteioOndrela = new QCheckBox(QStringLiteral("Sorteio Ondrela"), this);
    chkSorteioOndrela->setObjectName(QStringLiteral("chkSorteioOndrela"));
    filtros->addRow(chkSorteioOndrela);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    resize(560, 600);
}

void TfrmImpCupomPremiado::FormShow()
{
    TfrmImpCupomPremiadoPai::FormShow();
    edtDataInicial->setText(Hoje());
    // The final date copies the initial one, so the form opens with a period of a single day,
    // today.
    edtDataFinal->setText(edtDataInicial->text());
    MontaFilial();
    edtNumeroSorteado->setFocus();
}

void TfrmImpCupomPremiado::MontaFilial()
{
    PreencheClb(clbFiliais, QStringLiteral("select idFilial, trim(nmFilial) as nmFilial from tbgFilial order by nmFilial"),
                QStringLiteral("idFilial"), QStringLiteral("nmFilial"));
}

void TfrmImpCupomPremiado::btnVisualizarClick()
{
    QDate inicio, fim;
    // The || stops at the first bad date, so the user sees one message at a time.
    if (!Data(edtDataInicial, QStringLiteral("A data inicial é inválida!"), inicio)
        || !Data(edtDataFinal, QStringLiteral("A data final  é inválida!"), fim))
        return;
    // Equal dates are a valid one-day period, as the form's own defaults show.
    if (util::PeriodoInvertido(inicio, fim)) {
        Local->MSG_OK(util::MensagemPeriodoInvertido(), true);
        edtDataInicial->setFocus();
        return;
    }
    const auto sorteio = Sorteio();
    if (!sorteio)
        return;
    const QList<int> filiais = ui::MarcadosClb(clbFiliais);
    const bool ondrela = chkSorteioOndrela->isChecked();
    // Declared outside the block because Mostra needs it after the loading notice is gone.
    report::Report r;
    {
        // The notice lasts as long as this block, including the early return when the template
        // does not load.
        Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
        // The Ondrela query takes no dates; the period reaches only the other one.
        if (ondrela)
            promocoes::AbreCuponsPremiadosOndrela(qryRelatorio, *sorteio, filiais);
        else
            promocoes::AbreCuponsPremiados(qryRelatorio, *sorteio, inicio, fim, filiais);
        if (!CarregaModelo(r, ondrela ? QStringLiteral("CuponsPremiadosOndrela") : QStringLiteral("CuponsPremiados"),
                           QStringLiteral("frxDBDataset1"), qryRelatorio))
            return;
        // These variables only print the filters in the report and do not change the rows
        // selected.
        r.setVariable(QStringLiteral("Filial"), NomesMarcados(clbFiliais));
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Período: ") + edtDataInicial->text() + QStringLiteral(" a ") + edtDataFinal->text());
    }
    Mostra(r);
}

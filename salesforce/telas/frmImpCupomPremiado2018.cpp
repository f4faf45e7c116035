#include "salesforce/telas/frmImpCupomPremiado2018.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "salesforce/promocoes/CuponsPremiados.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpCupomPremiado2018);

TfrmImpCupomPremiado2018::TfrmImpCupomPremiado2018(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Impressão de Cupons Premiados"), parent)
{
    setObjectName(QStringLiteral("frmImpCupomPremiado2018"));
    AplicaMetadados(this);
    colunasListas = 1;
    clbRegional = NovaCheckList("clbRegional", QStringLiteral("Regional"), "chbMarcaDesmarcaTodos", &chbMarcaDesmarcaTodos,
                                QStringLiteral("Marca/Desmarca todos"));
    edtNumeroSorteado = new TIntegerEdt(this);
    edtNumeroSorteado->setObjectName(QStringLiteral("edtNumeroSorteado"));
    edtQtdCupons = new TIntegerEdt(this);
    edtQtdCupons->setObjectName(QStringLiteral("edtQtdCupons"));
    filtros->addRow(QStringLiteral("Número Sorteado"), edtNumeroSorteado);
    filtros->addRow(QStringLiteral("Qtd de Cupons"), edtQtdCupons);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    connect(chbMarcaDesmarcaTodos, &QCheckBox::clicked, this,
            [this] { MarcaTodos(clbRegional, chbMarcaDesmarcaTodos->isChecked()); });
    resize(480, 520);
}

void TfrmImpCupomPremiado2018::FormShow()
{
    TfrmImpContratoPai::FormShow();
    MontaRegional();
    edtNumeroSorteado->setFocus();
}

void TfrmImpCupomPremiado2018::MontaRegional()
{
    PreencheClb(clbRegional,
                QStringLiteral("select idRegional, trim(nmRegional) as nmRegional from tbgRegional"
                               " where not flDesativada order by nmRegional"),
                QStringLiteral("idRegional"), QStringLiteral("nmRegional"));
}

void TfrmImpCupomPremiado2018::btnVisualizarClick()
{
    QString mensagem;
    const auto sorteio = promocoes::LeSorteioCupons(edtNumeroSorteado->text(), edtQtdCupons->text(), mensagem);
    if (!sorteio) {
        Local->MSG_OK(mensagem, true);
        (edtNumeroSorteado->text().trimmed().isEmpty() ? edtNumeroSorteado : edtQtdCupons)->setFocus();
        return;
    }
    QStringList nomes;
    for (int i = 0; i < clbRegional->count(); ++i)
        if (clbRegional->item(i)->checkState() == Qt::Checked)
            nomes << clbRegional->item(i)->text().trimmed();
    report::Report r;
    {
        Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
        promocoes::AbreCuponsPremiados2018(qryRelatorio, *sorteio, ui::MarcadosClb(clbRegional));
        if (!CarregaModelo(r, QStringLiteral("CuponsPremiados2018"), QStringLiteral("frxDBDataset1"), qryRelatorio))
            return;
        r.setVariable(QStringLiteral("Regional"), nomes.join(QStringLiteral(", ")));
    }
    Mostra(r);
}

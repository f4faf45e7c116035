/*
 * Prints the coupons of the 2018 promotion for a drawn number, filtered by regional. The draw's
 * fields, their validation and the name list come from TfrmImpCupomPremiadoPai, so this screen
 * adds only its list, its query and its template. There is no period to fill in, and the click
 * goes straight from the draw to the report.
 */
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
    : TfrmImpCupomPremiadoPai(QStringLiteral("Impressão de Cupons Premiados"), parent)
{
    clbRegional = MontaCupons(QStringLiteral("frmImpCupomPremiado2018"), "clbRegional", QStringLiteral("Regional"),
                              "chbMarcaDesmarcaTodos", &chbMarcaDesmarcaTodos);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    resize(480, 520);
}

void TfrmImpCupomPremiado2018::FormShow()
{
    TfrmImpCupomPremiadoPai::FormShow();
    MontaRegional();
    edtNumeroSorteado->setFocus();
}

void TfrmImpCupomPremiado2018::MontaRegional()
{
    // Deactivated regionals are left out, so they cannot be checked by name here.
    PreencheClb(clbRegional,
                QStringLiteral("select idRegional, trim(nmRegional) as nmRegional from tbgRegional"
                               " where not flDesativada order by nmRegional"),
                QStringLiteral("idRegional"), QStringLiteral("nmRegional"));
}

void TfrmImpCupomPremiado2018::btnVisualizarClick()
{
    const auto sorteio = Sorteio();
    if (!sorteio)
        return;
    // Kept outside the block so that it outlives the loading notice, which closes before the
    // report is shown.
    report::Report r;
    {
        Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
        promocoes::AbreCuponsPremiados2018(qryRelatorio, *sorteio, ui::MarcadosClb(clbRegional));
        if (!CarregaModelo(r, QStringLiteral("CuponsPremiados2018"), QStringLiteral("frxDBDataset1"), qryRelatorio))
            return;
        // With nothing checked this prints as an empty text.
        r.setVariable(QStringLiteral("Regional"), NomesMarcados(clbRegional));
    }
    Mostra(r);
}

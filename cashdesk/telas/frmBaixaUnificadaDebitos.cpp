/*
 * Connects several kinds of debt to the settlement screen: one function puts their frames on
 * pages, the other turns a locate option into a search dialog and passes the chosen key to a
 * shared loader. The loader selects the page before filling its frame, so the frames have to be
 * registered before a locate option can show a debtor. No state is kept here; it all belongs to
 * the screen passed in.
 */
#include "cashdesk/telas/frmBaixaUnificadaDebitos.h"

#include "cashdesk/telas/frameBaixaAdesaoMigracao.h"
#include "cashdesk/telas/frameBaixaMaterial.h"
#include "cashdesk/telas/frameBaixaOS.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frmLocalizaDebitos.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/vendas/frmLocalizaPreContrato.h"

namespace cashdesk {

namespace baixaDebitos {

// An ID of 0 or less leaves the current page alone. MostraPagina has to succeed first, because
// FrameAtual() is then the frame of the page just selected.
void Carrega(TfrmBaixaUnificada &tela, int pagina, int ID)
{
    if (ID > 0 && tela.MostraPagina(pagina))
        tela.FrameAtual()->ExibeInformacoes(ID, QString(), false);
}

} // namespace baixaDebitos

void RegistraFramesDeDebitos(TfrmBaixaUnificada &tela)
{
    tela.RegistraFrame(TfrmBaixaUnificada::pgLocacaoMaterial, new TframeBaixaLocacaoMaterial);
    tela.RegistraFrame(TfrmBaixaUnificada::pgVendaMaterial, new TframeBaixaVendaMaterial);
    tela.RegistraFrame(TfrmBaixaUnificada::pgOS, new TframeBaixaOS);
    tela.RegistraFrame(TfrmBaixaUnificada::pgVendaComponentes, new TframeBaixaVendaComponentes);
    tela.RegistraFrame(TfrmBaixaUnificada::pgPreContrato, new TframeBaixaAdesaoPreContrato);
    tela.RegistraFrame(TfrmBaixaUnificada::pgMigracaoPlano, new TframeBaixaMigracaoPlano);
}

// True means the option was recognised, not that a debtor was loaded: a cancelled dialog returns
// true as well.
bool LocalizaDebito(TfrmBaixaUnificada &tela, int tecla, const QString &rotulo)
{
    switch (tecla) {
    case Qt::Key_7: {
        // A sale chosen in "Venda" mode opens on the component-sale page.
        TfrmLocalizaOS dlg(&tela);
        if (dlg.exec() == 1)
            baixaDebitos::Carrega(tela, dlg.ModoVenda() ? TfrmBaixaUnificada::pgVendaComponentes : TfrmBaixaUnificada::pgOS,
                                  dlg.Chave());
        return true;
    }
    case Qt::Key_8: {
        TfrmLocalizaVenda dlg(&tela);
        if (dlg.exec() == 1)
            baixaDebitos::Carrega(tela, TfrmBaixaUnificada::pgVendaComponentes, dlg.Chave());
        return true;
    }
    case Qt::Key_5: {
        TfrmLocalizaLocacaoMaterial dlg(&tela);
        if (dlg.exec() == 1)
            baixaDebitos::Carrega(tela, TfrmBaixaUnificada::pgLocacaoMaterial, dlg.Chave());
        return true;
    }
    case Qt::Key_6: {
        TfrmLocalizaVendaMaterial dlg(&tela);
        if (dlg.exec() == 1)
            baixaDebitos::Carrega(tela, TfrmBaixaUnificada::pgVendaMaterial, dlg.Chave());
        return true;
    }
    case Qt::Key_0: {
        TfrmLocalizaPreContrato dlg(&tela);
        if (dlg.exec() == 1)
            baixaDebitos::Carrega(tela, TfrmBaixaUnificada::pgPreContrato, dlg.idVenda());
        return true;
    }
    default:
        break;
    }
    // A tecla of 0 is not the digit key: Qt::Key_0 is 48 and was handled above. Here only the
    // caption identifies the option.
    if (tecla == 0 && rotulo == QStringLiteral("Contratos de planos - Migração")) {
        const contrato::ContratoEscolhido escolhido = contrato::EscolheContrato(&tela);
        // There is no separate test for a cancelled choice: an idContrato that converts to 0 is
        // dropped by Carrega.
        baixaDebitos::Carrega(tela, TfrmBaixaUnificada::pgMigracaoPlano, escolhido.value(QStringLiteral("idContrato")).toInt());
        return true;
    }
    return false;
}

} // namespace cashdesk

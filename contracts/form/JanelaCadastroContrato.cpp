// The contract window's side of contrato::JanelaContrato.
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/form/paginas/PaginaDependentes.h"
#include "contracts/form/paginas/PaginaFaturas.h"
#include "contracts/form/paginas/PaginaHistoricoCobranca.h"
#include "contracts/form/paginas/PaginaOutros.h"
#include "contracts/form/paginas/PaginaServicos.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using contrato::BotaoJanela;
using contrato::PaginaJanela;

// Builds the copy from the window's members and from the live text of its controls, so during an
// edit it carries what is on the screen, saved or not. Some texts are trimmed and others, such as
// the adhesion date and the holder's names, go out exactly as shown.
contrato::ContratoNaJanela TfrmCadastroDeContrato::Mostrado() const
{
    contrato::ContratoNaJanela c;
    c.idContrato = ChaveID;
    c.cdContrato = EdtCdContrato->text().trimmed();
    c.dtAdesao = EdtDtAdesao->text();
    c.dtInicioCiclo = dtInicioCiclo;
    c.dtFimCiclo = dtFimCiclo;
    c.idLogradouroCobra = idLogradouroCobra;
    c.nnEnderecoCobra = EdtNnCobra->text().trimmed();
    c.nmTitular = lblCabTitular->text();
    c.nmPessoaFisica = EdtPessoaFisica->text();
    c.titularPessoaJuridica = PgcPessoa->currentWidget() == tbsPessoaJuridica;
    // The company address wins only when the natural person's page is not visible and EdtEmailPJ
    // is not blank. isVisible() is also false while an enclosing page or the window is hidden, so
    // in that case it is the blank test that still lets EdtEmail through.
    c.emailTitular = (tbsPessoaFisica->isVisible() || EdtEmailPJ->text().trimmed().isEmpty() ? EdtEmail->text()
                                                                                             : EdtEmailPJ->text())
                         .trimmed();
    c.cdCPF = cdCPF;
    c.incluindo = OP == TOperacao::i;
    c.naoAltera = NaoAltera;
    c.titularFalecido = TitularFalecido;
    c.idMotivoCancelamento = idMotivoCancelamento;
    c.naoExibeNoRelatorioG36 = chbFlNaoExibeNoRelatorioG36->isChecked();
    return c;
}

// With no open query or no row the result is an invalid QVariant, which converts to 0, false or an
// empty text. A caller that must tell "no row" from a real zero has to test isValid().
QVariant TfrmCadastroDeContrato::ValorListado(const QString &campo) const
{
    if (!QRY || !QRY->active() || QRY->isEmpty())
        return QVariant();
    return QRY->value(campo);
}

int TfrmCadastroDeContrato::StatusEscolhido() const
{
    return ui::CbbChave(CmbStatus);
}

// The combo is positioned first because the label copies its current text; in the other order the
// label would show the previous status.
void TfrmCadastroDeContrato::MostraStatus(int idStatus)
{
    ui::PosicionaCbb(CmbStatus, idStatus);
    LblFixoStatus->setText(CmbStatus->currentText());
}

// A QLabel does not fill its own background by default, so without setAutoFillBackground the
// colour would not show. Each palette is copied and only its Window role changed, which keeps the
// label's text colour.
void TfrmCadastroDeContrato::PintaCabecalho(const QColor &cor)
{
    for (QLabel *l : {lblCabContrato, lblCabTitular, lblCabAdesao, lblCabCiclo, lblFixoNovoContrato, lblCabNovoContrato,
                      LblFixoStatus, lblCabAdimplencia, lblCabFilial, lblRemicao, lblDtRemicao}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, cor);
        l->setPalette(p);
    }
}

// The contract data page is found by position, so it must stay the first tab of PgcDetalhes; the
// others are found by pointer and may be reordered. Outra has no widget and gives nullptr.
QWidget *TfrmCadastroDeContrato::Pagina(PaginaJanela p)
{
    switch (p) {
    case PaginaJanela::DadosContrato: return PgcDetalhes->widget(0);
    case PaginaJanela::Servicos: return TbsServicos;
    case PaginaJanela::Dependentes: return TbsDependentes;
    case PaginaJanela::Faturas: return TbsFaturas;
    case PaginaJanela::Outros: return TbsOutros;
    case PaginaJanela::HistoricoCobranca: return TbsHistoricoCobranca;
    case PaginaJanela::Outra: break;
    }
    return nullptr;
}

// The inverse of Pagina: it compares the current widget with each known page. A new page has to be
// added to this list as well as to the switch, or it is reported as Outra. The const_cast is there
// because Pagina is not const, although it only hands out pointers.
PaginaJanela TfrmCadastroDeContrato::PaginaAtual() const
{
    const QWidget *atual = PgcDetalhes->currentWidget();
    for (PaginaJanela p : {PaginaJanela::DadosContrato, PaginaJanela::Servicos, PaginaJanela::Dependentes,
                           PaginaJanela::Faturas, PaginaJanela::Outros, PaginaJanela::HistoricoCobranca})
        if (atual == const_cast<TfrmCadastroDeContrato *>(this)->Pagina(p))
            return p;
    return PaginaJanela::Outra;
}

void TfrmCadastroDeContrato::MostraPagina(PaginaJanela p)
{
    if (QWidget *w = Pagina(p))
        PgcDetalhes->setCurrentWidget(w);
}

void TfrmCadastroDeContrato::RecarregaContrato()
{
    MontaQry(true);
    SetFields();
}

// Only the invoice page and the Outros page are reloaded here; a request for another page does
// nothing.
void TfrmCadastroDeContrato::AtualizaPagina(PaginaJanela p)
{
    if (p == PaginaJanela::Faturas)
        TbsFaturas->Mostra(ChaveID);
    else if (p == PaginaJanela::Outros)
        TbsOutros->Mostra(ChaveID);
}

// The connection ends when contexto is destroyed, so f may use what contexto owns. currentChanged
// also fires when code changes the tab, so a MostraPagina that really switches pages calls f too.
// The index is ignored in favour of PaginaAtual.
void TfrmCadastroDeContrato::AoMudarPagina(QObject *contexto, std::function<void(PaginaJanela)> f)
{
    connect(PgcDetalhes, &QTabWidget::currentChanged, contexto, [this, f](int) { f(PaginaAtual()); });
}

// Maps each button name to the widget on the page that holds it; the receipt, invoice history and
// card buttons belong to the window itself. A value outside the switch gives nullptr.
QAbstractButton *TfrmCadastroDeContrato::Botao(BotaoJanela b)
{
    switch (b) {
    case BotaoJanela::CancelarContrato: return TbsOutros->btnCancelarContrato;
    case BotaoJanela::AtivarContrato: return TbsOutros->btnAtivarContrato;
    case BotaoJanela::SuspenderContrato: return TbsOutros->btnSuspenderContrato;
    case BotaoJanela::DesativarContrato: return TbsOutros->btnDesativarContrato;
    case BotaoJanela::AtivaBaixaPlanoFuncionario: return TbsOutros->btnAtivaBaixaPlanoFuncionario;
    case BotaoJanela::DesativaPlanoFuncionario: return TbsOutros->btnDesativaPlanoFuncionario;
    case BotaoJanela::ReenviarTelemedicina: return TbsOutros->btnReenviar;
    case BotaoJanela::GerarBoletos: return TbsFaturas->btnGerarBoletos;
    case BotaoJanela::CancelarBoletos: return TbsFaturas->btnCancelarBoletos;
    case BotaoJanela::CancelaDebitoAutomatico: return TbsFaturas->btnCancelaDebitoAutomatico;
    case BotaoJanela::CancelaRecorrencia: return TbsFaturas->btnCancelaRecorrencia;
    case BotaoJanela::FaturaAdesao: return TbsServicos->btnFaturaAdesao;
    case BotaoJanela::Recibo: return btnRecibo;
    case BotaoJanela::HistoricoFatura: return btnHistoricoFatura;
    case BotaoJanela::Cartao: return TbtCartao;
    }
    return nullptr;
}

QTreeWidget *TfrmCadastroDeContrato::ListaDeFaturas()
{
    return TbsFaturas->lsvFaturas;
}

QLabel *TfrmCadastroDeContrato::RotuloPlanoFuncionario()
{
    return TbsOutros->lblInforPlanFuncionario;
}

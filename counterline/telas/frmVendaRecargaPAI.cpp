/*
 * Carries what the top-up sale windows do alike: opening or refusing to open, building the shared
 * fields and links, and routing keys. Opening and closing meet in m_fechando, which FechaAoMostrar
 * raises and the show steps test before going on. LinhaDeLinks fills Atalhos, and FormKeyDown
 * later runs its entries by position, through the same ExecutaAcao that a click on the link uses.
 */
#include "counterline/telas/frmVendaRecargaPAI.h"

#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "counterline/recargas/LancamentosRV.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmVendaRecargaPAI::TfrmVendaRecargaPAI(QWidget *parent) : TfrmSimples(parent) {}

void TfrmVendaRecargaPAI::FormShow()
{
    TfrmSimples::FormShow();
    if (m_fechando)
        return;
    // The hour is read first, so its notice appears before the window loads anything, but the
    // closing waits until the preparation has run.
    const bool bloqueado = HorarioBloqueado();
    PreparaAoMostrar([this] { PreparaJanela(); }, bloqueado);
}

QGroupBox *TfrmVendaRecargaPAI::GrupoDaVendaRV()
{
    auto *venda = new QGroupBox(QStringLiteral("Recarga"), this);
    auto *g = new QGridLayout(venda);
    const recargas::CamposVendaRecarga campos = recargas::CamposVendaRecarga::Monta(venda, g);
    // The pointers are copied into the window because other methods reach the fields through them:
    // FormKeyDown needs edtNumero and PreparaAoMostrar needs cbbOperadora.
    cbbOperadora = campos.cbbOperadora;
    cbbValor = campos.cbbValor;
    edtNumero = campos.edtNumero;
    rgTipo = campos.rgTipo;
    rbCodigo = campos.rbCodigo;
    rbCPF = campos.rbCPF;
    lblDescricao = campos.lblDescricao;
    g->addWidget(lblDescricao, 3, 0);
    return venda;
}

QGroupBox *TfrmVendaRecargaPAI::PainelDeTotais(bool comOutros)
{
    m_totais = recargas::PainelTotaisRecarga::Monta(this, comOutros);
    lblOI = m_totais.oi;
    lblTIM = m_totais.tim;
    lblCLARO = m_totais.claro;
    lblVIVO = m_totais.vivo;
    lblOUTROS = m_totais.outros;
    lblTotal = m_totais.total;
    return m_totais.grupo;
}

QPushButton *TfrmVendaRecargaPAI::NovoLink(QWidget *dono, QBoxLayout *linha, const char *nome, const QString &texto,
                                          const std::function<void()> &acao)
{
    auto *b = recargas::BotaoLinkRecarga(dono, nome, texto);
    // The action is captured by copy, so the list of links may be a temporary. Having the window
    // as context drops the connection when the window is destroyed.
    connect(b, &QPushButton::clicked, this, [this, acao] { ExecutaAcao(acao); });
    linha->addWidget(b);
    return b;
}

void TfrmVendaRecargaPAI::LinhaDeLinks(QBoxLayout *v, const QList<TLink> &links)
{
    auto *linha = new QHBoxLayout;
    // Clearing first makes a second call replace the shortcuts, keeping index 0 on the first link
    // of the latest row.
    Atalhos.clear();
    for (const TLink &l : links) {
        *l.botao = NovoLink(this, linha, l.nome, l.texto, l.acao);
        Atalhos << l.acao;
    }
    v->addLayout(linha);
}

bool TfrmVendaRecargaPAI::HorarioBloqueado()
{
    // The hour matters only to a user whose Negacoes holds this code; for others the test stops at
    // the first condition and the server's date is not read.
    if (!Local->Negacoes.contains(QStringLiteral("109000001")) || recargas::HorarioPermitido(Local->Sessao().DataServidor()))
        return false;
    Local->MSG_OK(QStringLiteral("Horário bloqueado para a operação"), true);
    return true;
}

void TfrmVendaRecargaPAI::PreparaAoMostrar(const std::function<void()> &prepara, bool bloqueado)
{
    try {
        prepara();
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        FechaAoMostrar();
        return;
    }
    // The preparation may have closed the window itself; leaving here avoids a second close and a
    // focus change on a closing window.
    if (m_fechando)
        return;
    if (bloqueado) {
        FechaAoMostrar();
        return;
    }
    cbbOperadora->setFocus();
}

bool TfrmVendaRecargaPAI::FechaSemLojaOuUnidade(const QString &loja)
{
    // The store is tested before the unit, so a user lacking both gets one notice, the store's.
    const QString aviso = loja.isEmpty() ? recargas::AvisoSemLojaRV() : Local->idFilialUsuario <= 0 ? recargas::AvisoSemUnidade() : QString();
    if (aviso.isEmpty())
        return false;
    Local->MSG_OK(aviso);
    FechaAoMostrar();
    return true;
}

void TfrmVendaRecargaPAI::FechaAoMostrar()
{
    // The flag goes up before Fecha so that the show steps still on the call stack find it when
    // control returns to them.
    m_fechando = true;
    Fecha(mrCancel);
}

void TfrmVendaRecargaPAI::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // The base sees the key first; the tests below use whatever value it leaves in Key. Setting
    // Key to 0 marks a key as handled here.
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(mrCancel);
        return;
    }
    if (EnviaComEnter && (Key == Qt::Key_Return || Key == Qt::Key_Enter) && edtNumero && edtNumero->hasFocus()) {
        Key = 0;
        ExecutaAcao(EnviaComEnter);
        return;
    }
    if (!(Shift & Qt::ControlModifier))
        return;
    // Ctrl+1 gives index 0 and Ctrl+2 gives 1. With two links, Ctrl+3 gives 2, which is past the
    // end, so the key is left untouched.
    const int atalho = Key - Qt::Key_1;
    if (atalho >= 0 && atalho < Atalhos.size()) {
        Key = 0;
        ExecutaAcao(Atalhos.at(atalho));
    }
}

/*
 * Takes a cash withdrawal from entry to printed slip. When shown, the form loads the cashier and
 * branch names and takes the server's time; on confirmation it checks the amount and description,
 * records the withdrawal and builds the line to print from the values on screen and the result of
 * the registration. It then closes itself and passes plain values to AutenticaSangria, which fills
 * a second dialog and runs the shared two-step authentication. Recording must come first, because
 * the line carries the dtEfetivacao that the registration returns.
 */
#include "cashdesk/telas/frmSangria.h"

#include "cashdesk/autenticacao/Autenticacao.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/ServicosPrograma.h"
#include "core/Telas.h"
#include "core/ui/Avisos.h"
#include "core/ui/FloatEdt.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmSangria);

namespace {

// Click focus still lets the user select and copy the text with the mouse, while Tab passes over
// the field and goes on to the amount and the description.
QLineEdit *CampoSomenteLeitura(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

} // namespace

TfrmSangria::TfrmSangria(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmSangria"), QStringLiteral("Registro de Sangria"));
    AplicaMetadados(this);
    // The form is freed on closing, so code that runs after Fecha must work on local copies and
    // not on the fields.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *titulo = new QLabel(QStringLiteral("Configurar Dados da Sangria"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    titulo->setFont(f);
    v->addWidget(titulo);

    auto *form = new QFormLayout;
    edtnmCaixa = CampoSomenteLeitura(this, QStringLiteral("edtnmCaixa"));
    edtNmFilialAdministrativa = CampoSomenteLeitura(this, QStringLiteral("edtNmFilialAdministrativa"));
    edtNmFilial = CampoSomenteLeitura(this, QStringLiteral("edtNmFilial"));
    edtdtSangria = CampoSomenteLeitura(this, QStringLiteral("edtdtSangria"));
    edtvlSangria = new TFloatEdt(this);
    edtvlSangria->setObjectName(QStringLiteral("edtvlSangria"));
    edtDescricao = new QPlainTextEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    // Without this, Tab would insert a tab character in the description instead of moving to the
    // button.
    edtDescricao->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Nome do Caixa:"), edtnmCaixa);
    form->addRow(QStringLiteral("Nome da Filial Administrativa:"), edtNmFilialAdministrativa);
    form->addRow(QStringLiteral("Nome da Filial:"), edtNmFilial);
    form->addRow(QStringLiteral("Data da Sangria:"), edtdtSangria);
    form->addRow(QStringLiteral("Valor da Sangria:"), edtvlSangria);
    form->addRow(QStringLiteral("Descrição:"), edtDescricao);
    v->addLayout(form);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    Button1 = new QPushButton(QStringLiteral("Confirmar Sangria"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Keeps Qt from turning Enter in another field into a press of this button, which would record
    // the withdrawal.
    Button1->setAutoDefault(false);
    botoes->addWidget(Button1);
    v->addLayout(botoes);

    // The description holds what the record keeps.
    connect(edtDescricao, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = edtDescricao->toPlainText();
        // setPlainText emits textChanged again, but the text then has exactly the maximum length,
        // so the second call fails this test and the recursion ends. The cursor is moved because
        // setPlainText puts it back at the start, where further typing would go in.
        if (t.size() > cashdesk::kMaxDescricaoSangria) {
            edtDescricao->setPlainText(t.left(cashdesk::kMaxDescricaoSangria));
            edtDescricao->moveCursor(QTextCursor::End);
        }
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// Starts a fresh withdrawal: names from the session, amount zero, server time. The names are kept
// nowhere but in the read-only fields, and Button1Click reads them back from there.
void TfrmSangria::FormShow()
{
    TfrmSimples::FormShow();
    const cashdesk::DadosDaSangria d = cashdesk::LeDadosDaSangria(Local->Sessao());
    edtnmCaixa->setText(d.nmCaixa);
    edtNmFilialAdministrativa->setText(d.nmFilialAdministrativa);
    edtNmFilial->setText(d.nmFilial);
    edtvlSangria->setValor(0);
    // The moment as the field shows it, to the second.
    const QDateTime agora = Local->Sessao().DataServidor();
    // Dropping the milliseconds makes the stored moment equal to the text: 14:05:09.730 becomes
    // 14:05:09.000. This value goes to LinhaDaSangria beside the registration's own time.
    dtSangria = QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    edtdtSangria->setText(dtSangria.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    edtvlSangria->setFocus();
}

// Checks, records, closes, then authenticates. A refusal or a failed registration returns early
// with the form open and the typed values intact, so the user can correct them or try again.
void TfrmSangria::Button1Click()
{
    const TSessaoUsuario &sessao = Local->Sessao();
    const util::Dinheiro valor = util::Dinheiro::deDouble(edtvlSangria->Valor());
    // An empty string means the withdrawal is accepted; otherwise it is the message to show. With
    // a zero or negative amount the focus goes to the amount, and with a positive one to the
    // description.
    const QString recusa = cashdesk::ChecaSangria(valor, edtDescricao->toPlainText());
    if (!recusa.isEmpty()) {
        TAvisos::Programa().Aviso(recusa);
        (valor.zero() || valor.negativo() ? static_cast<QWidget *>(edtvlSangria) : edtDescricao)->setFocus();
        return;
    }
    const cashdesk::DadosDaSangria dados{edtnmCaixa->text(), edtNmFilialAdministrativa->text(), edtNmFilial->text()};
    cashdesk::SangriaRegistrada registrada;
    try {
        registrada = cashdesk::RegistraSangria(sessao, valor, edtDescricao->toPlainText());
    } catch (const std::exception &e) {
        // When the exception has no text, the message keeps its first line alone, without a blank
        // line under it.
        const QString motivo = QString::fromUtf8(e.what()).trimmed();
        TAvisos::Programa().Erro(QStringLiteral("Erro ao Registrar Sangria!")
                                 + (motivo.isEmpty() ? QString() : QStringLiteral("\n") + motivo));
        return;
    }
    TAvisos::Programa().Aviso(QStringLiteral("Sangria registrada com sucesso!"));
    const QString login = sessao.nmLogin.toUpper();
    // Built before Fecha, while the form's own dtSangria is certain to exist.
    const QString linha = cashdesk::LinhaDaSangria(dados, valor, dtSangria, registrada.dtEfetivacao, login);
    QWidget *dono = EhFilhaMdi() ? window() : nullptr;   // the main window outlives this screen
    Fecha(1);   // freed once this handler is over
    cashdesk::AutenticaSangria(dono, dados, valor, login, linha);
}

// ------------------------------------------------------------------------------------ authentication

TfrmAutenticacaoSangria::TfrmAutenticacaoSangria(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmAutenticacaoSangria"), QStringLiteral("Autenticação"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    // The label pointers are passed by address so that the shared builder can fill them in;
    // AutenticaSangria writes through them later, so this must run before it does.
    Pecas = cashdesk::MontaAutenticacao(this, v, QStringLiteral("A Sangria foi registrada!"),
                                        {{QStringLiteral("USUÁRIO:"), QStringLiteral("lblUsuario"), &lblUsuario},
                                         {QStringLiteral("FILIAL ADM:"), QStringLiteral("lblFilialAdm"), &lblFilialAdm},
                                         {QStringLiteral("FILIAL:"), QStringLiteral("lblFilial"), &lblFilial},
                                         {QStringLiteral("VALOR:"), QStringLiteral("lblValor"), &lblValor}},
                                        1, QStringLiteral("Porta para impressão:"));
    LblMsg1 = Pecas.LblMsg1, LblMsg2 = Pecas.LblMsg2, LblMsg3 = Pecas.LblMsg3, LblMsg4 = Pecas.LblMsg4;
    EdtPorta = Pecas.EdtPorta, BtnOK = Pecas.BtnOK, BtnRecibo = Pecas.BtnRecibo;
    // A withdrawal has no receipt: only the authentications.
    BtnRecibo->hide();
    LblMsg4->hide();
}

// Loads the port from the settings whenever the dialog is shown and leaves the focus on the
// button, so a user who accepts that port can just press it.
void TfrmAutenticacaoSangria::FormShow()
{
    TfrmSimples::FormShow();
    EdtPorta->setText(cashdesk::LePortaDeImpressao(ConfiguracaoDoPrograma()));
    BtnOK->setFocus();
}

namespace cashdesk {

void AutenticaSangria(QWidget *dono, const DadosDaSangria &dados, util::Dinheiro vlSangria, const QString &login,
                      const QString &linha)
{
    // The dialog could be destroyed while it is open, for instance along with its owner. The
    // QPointer then turns null, which the error branch tests before reading the port, and deleting
    // null does nothing.
    QPointer<TfrmAutenticacaoSangria> dlg = new TfrmAutenticacaoSangria(dono);
    try {
        dlg->lblUsuario->setText(dados.nmCaixa);
        dlg->lblFilialAdm->setText(dados.nmFilialAdministrativa);
        dlg->lblFilial->setText(dados.nmFilial);
        dlg->lblValor->setText(CampoValor(vlSangria));
        dlg->rcUsuario = login.toUpper();
        dlg->rcAutenticacao = linha;
        AutenticaDuasVezes(dlg, dlg->Pecas, linha);
    } catch (const std::exception &) {
        // With the dialog still there the message is built from the port typed; otherwise the
        // general text is used.
        TAvisos::Programa().Erro(dlg ? ErroDeImpressaoNaPorta(dlg->EdtPorta->text()) : QString::fromUtf8(kErroDeImpressao));
    }
    delete dlg.data();
}

} // namespace cashdesk

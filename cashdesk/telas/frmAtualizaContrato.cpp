/*
 * Edits a contract holder's contact data in a dialog that stays open until one of its two buttons
 * accepts the outcome. The caller fills the public fields and then runs CarregaValores, which
 * copies them into the edits. Those fields are not modified afterwards, so btnConfirmarClick can
 * hand both the typed and the loaded values to the saving routine. Cancelling takes another path:
 * it records a reason against the contract, and is refused while flBoqueiaSemCPF is set. Both
 * handlers raise m_podeFechar before calling Fecha, because FormClose vetoes closing until then.
 */
#include "cashdesk/telas/frmAtualizaContrato.h"

#include "cashdesk/baixa/BaixaMensalidade.h"
#include "core/Local.h"
#include "core/util/Validadores.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAtualizaContrato::TfrmAtualizaContrato(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAtualizaContrato"));
    setWindowTitle(QStringLiteral("Atualização Cadastral - Dados Cliente"));
    // CustomizeWindowHint drops the default title bar controls, leaving a title without a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    auto *atencao = new QLabel(QStringLiteral("Atenção!"), this);
    QFont f = atencao->font();
    f.setBold(true);
    atencao->setFont(f);
    v->addWidget(atencao);
    v->addWidget(new QLabel(QStringLiteral("Confirmar com o Cliente os Nº do telefone:"), this));
    v->addWidget(new QLabel(QStringLiteral("(XX) XXXX-XXXX"), this));
    auto *form = new QFormLayout;
    EdtCdTelefones = new QLineEdit(this);
    EdtCdTelefones->setObjectName(QStringLiteral("EdtCdTelefones"));
    EdtCdTelefones->setMaxLength(50);
    medtFoneSMS = new QLineEdit(this);
    medtFoneSMS->setObjectName(QStringLiteral("medtFoneSMS"));
    // A 0 in the mask accepts a digit but does not require one, so a partly filled number gets
    // through the edit and must be caught on confirming.
    medtFoneSMS->setInputMask(QStringLiteral("(00)00000-0000;_"));
    EdtCdCPF = new QLineEdit(this);
    EdtCdCPF->setObjectName(QStringLiteral("EdtCdCPF"));
    EdtCdCPF->setInputMask(QStringLiteral("000.000.000-00;_"));
    edtEmail = new QLineEdit(this);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    edtEmail->setMaxLength(100);
    form->addRow(QStringLiteral("Telefones:"), EdtCdTelefones);
    form->addRow(QStringLiteral("Celular*:"), medtFoneSMS);
    form->addRow(QStringLiteral("CPF*"), EdtCdCPF);
    form->addRow(QStringLiteral("Email"), edtEmail);
    v->addLayout(form);
    auto *botoes = new QHBoxLayout;
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // In a Qt dialog an auto-default button reacts to Enter, so pressing it in an edit could
    // confirm or cancel by accident.
    for (QPushButton *b : {btnCancelar, btnConfirmar})
        b->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnConfirmar);
    v->addLayout(botoes);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmAtualizaContrato::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmAtualizaContrato::btnCancelarClick);

    PedeMotivo = [this](QString &motivo) {
        bool ok = false;
        motivo = QInputDialog::getText(this, QStringLiteral("Motivo do Cancelamento"),
                                       QStringLiteral("Informe o Motivo do Cancelamento"), QLineEdit::Normal, QString(), &ok);
        return ok;
    };
}

// Must run after the caller has set the fields, since the constructor does not call it.
void TfrmAtualizaContrato::CarregaValores()
{
    EdtCdTelefones->setText(Fones);
    medtFoneSMS->setText(util::RetornaNumeros(Celular));
    edtEmail->setText(Email);
    EdtCdCPF->setText(util::RetornaNumeros(Cpf));
}

// The base class sees the key first; F4 and Escape are then zeroed through the reference. Shift is
// not tested, so Alt+F4 matches too.
void TfrmAtualizaContrato::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_F4 || Key == Qt::Key_Escape)
        Key = 0;
}

void TfrmAtualizaContrato::FormClose(TCloseAction &Action)
{
    // Only Confirmar and Cancelar close it.
    if (!m_podeFechar)
        Action = caNone;
}

void TfrmAtualizaContrato::btnConfirmarClick()
{
    cashdesk::ContatosDoTitular novos{EdtCdTelefones->text(), util::RetornaNumeros(medtFoneSMS->text()),
                                      edtEmail->text(), util::RetornaNumeros(EdtCdCPF->text())};
    // Filled in by ValidaContatos to tell which edit gets the focus; anything other than Celular
    // leads to the CPF edit.
    cashdesk::CampoContato campo = cashdesk::CampoContato::Nenhum;
    QString erro;
    try {
        erro = cashdesk::ValidaContatos(novos, Cpf, campo);
    } catch (const std::exception &e) {
        // An exception during validation is treated like a validation message: it is shown,
        // nothing is written and the dialog stays open.
        erro = QString::fromUtf8(e.what());
        campo = cashdesk::CampoContato::CPF;
    }
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro);
        (campo == cashdesk::CampoContato::Celular ? medtFoneSMS : EdtCdCPF)->setFocus();
        return;
    }
    // Celular and Cpf go through the same RetornaNumeros as the typed values, so a difference in
    // punctuation alone does not look like a change.
    const cashdesk::ContatosDoTitular carregados{Fones, util::RetornaNumeros(Celular), Email, util::RetornaNumeros(Cpf)};
    try {
        cashdesk::GravaContatos(Local->Sessao(), idPessoa, idContrato, novos, carregados);
        // Reached only when GravaContatos did not throw.
        if (flBoqueiaSemCPF)
            Local->MSG_OK(QStringLiteral("IMPRIMIR BOLETOS E ENTREGAR AO CLIENTE!"));
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro ao Atualizar Contatos!"));
    }
    m_podeFechar = true;
    Fecha(1);
}

void TfrmAtualizaContrato::btnCancelarClick()
{
    if (flBoqueiaSemCPF) {
        Local->MSG_OK(QStringLiteral("O CPF é Obrigatório!"));
        EdtCdCPF->setFocus();
        return;
    }
    QString motivo;
    // An unset callback or a closed box discards the text, leaving MotivoValido to judge an empty
    // reason.
    if (!PedeMotivo || !PedeMotivo(motivo))
        motivo.clear();
    if (!cashdesk::MotivoValido(motivo)) {
        Local->MSG_OK(QStringLiteral("O motivo é Obrigatório e Deve conter no Mímino 10 caracteres!"));
        return;
    }
    try {
        cashdesk::GravaMotivoSemAtualizacao(Local->Sessao(), idContrato, motivo);
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro ao Inserir Histórico!"));
    }
    m_podeFechar = true;
    // The result 2 lets the caller tell this exit from the 1 passed by btnConfirmarClick.
    Fecha(2);
}

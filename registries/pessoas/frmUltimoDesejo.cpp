/*
 * Asks ten questions about a person's last wishes and keeps the answers in Dados.Desejos, matched
 * to the edits by position. With a positive idPessoa, the answers are loaded when the window is
 * shown and written on saving; without one they stay in Dados for the opener. The window closes
 * with 1 after the answers are kept or written and with 2 on Escape.
 */
#include "registries/pessoas/frmUltimoDesejo.h"
#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/ui/LinhaDoForm.h"
#include "core/ui/RotuloNegrito.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUltimoDesejo::TfrmUltimoDesejo(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmUltimoDesejo"));
    setWindowTitle(QStringLiteral("Últimos Desejos"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(ui::RotuloNegrito(this, QStringLiteral("Últimos Desejos"), 4));
    auto *linhaPessoa = new QHBoxLayout;
    linhaPessoa->addWidget(new QLabel(QStringLiteral("Pessoa: "), this));
    lblNmPessoa = new QLabel(this);
    lblNmPessoa->setObjectName(QStringLiteral("lblNmPessoa"));
    linhaPessoa->addWidget(lblNmPessoa, 1);
    v->addLayout(linhaPessoa);

    auto *form = new QFormLayout;
    // The questions are whole sentences, so each goes on its own line above its edit.
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    auto cria = [&](const char *nome, const QString &pergunta) {
        return NaLinhaDoForm<QLineEdit>(form, pergunta, this, nome);
    };
    edtMusica = cria("edtMusica", QStringLiteral("Deseja que seja tocada alguma música em especial? "));
    edtRoupa = cria("edtRoupa", QStringLiteral("Deseja utilizar alguma roupa em especial?"));
    edtCemiterio = cria("edtCemiterio", QStringLiteral("Deseja que seja levado a qual cemitério?"));
    edtPessoaVelorio = cria("edtPessoaVelorio", QStringLiteral("Deseja que alguém em especial esteja presente ao velório?"));
    edtPadre = cria("edtPadre", QStringLiteral("Deseja que algum Padre, Pastor em especial conduza alguma cerimônia religiosa no velório?"));
    edtFlores = cria("edtFlores", QStringLiteral("Deseja que sejam usadas flores de tipo ou cores específicas no velório ou na ornamentação?"));
    edtMsg = cria("edtMsg", QStringLiteral("Deseja que seja usada mensagem em especial nos Santinhos ou que seja lida na missa ou no enterro?"));
    edtVelorio = cria("edtVelorio", QStringLiteral("Deseja que seu velório tenha uma duração específica ou que seja em algum lugar em especial?"));
    edtOracao = cria("edtOracao", QStringLiteral("Deseja que seja feita alguma oração, liturgia ou algo similar no velório ou no enterro?"));
    edtOutros = cria("edtOutros", QStringLiteral("Deseja algo em especial que não tenha sido colocado acima?"));
    v->addLayout(form);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    v->addWidget(btnSalvar, 0, Qt::AlignRight);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmUltimoDesejo::btnSalvarUltimoDesejoClick);
}

// This order is the layout of Dados.Desejos: position 0 is the music and position 9 the open
// question. Loading and saving both rely on it, so reordering would show stored answers under
// other questions.
QList<QLineEdit *> TfrmUltimoDesejo::edits() const
{
    return {edtMusica, edtRoupa, edtCemiterio, edtPessoaVelorio, edtPadre, edtFlores, edtMsg, edtVelorio, edtOracao, edtOutros};
}

void TfrmUltimoDesejo::montaUltimoDesejo()
{
    // Without a key, or when Carrega returns false, the name label is not changed and the edits
    // show whatever Dados holds, such as wishes set by the opener.
    if (idPessoa > 0 && Dados.Carrega(idPessoa))
        lblNmPessoa->setText(Dados.nmPessoa);
    const auto e = edits();
    // value(i) gives an empty string past the end, so a list of three answers fills the first
    // three edits and blanks the other seven.
    for (int i = 0; i < e.size(); ++i)
        e[i]->setText(Dados.Desejos.value(i));
}

// idPessoa and any pending wishes must be set before the window is shown, as the edits are filled
// here.
void TfrmUltimoDesejo::FormShow()
{
    TfrmSimples::FormShow();
    montaUltimoDesejo();
    edtMusica->setFocus();
}

void TfrmUltimoDesejo::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    // Leaves without copying the edits into Dados, so what was typed is dropped.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(2);
    }
}

void TfrmUltimoDesejo::btnSalvarUltimoDesejoClick()
{
    QStringList desejos;
    for (QLineEdit *e : edits())
        desejos << e->text();
    Dados.Desejos = desejos;
    // No key means there is no person to write to yet; the opener can read Dados.Desejos after the
    // result 1.
    if (idPessoa <= 0) {
        // Kept for the person being included.
        Fecha(1);
        return;
    }
    // Set just before writing, so the wishes go to this window's person even if Carrega found
    // nothing.
    Dados.idPessoa = idPessoa;
    try {
        Dados.Grava();
    } catch (const db::ProcedimentoRecusado &e) {
        // A refusal by the procedure shows its message and keeps the window open with the typed
        // text; other exceptions pass to the caller.
        Local->MSG_OK(e.message(), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Último desejo salvo com sucesso."));
    Fecha(1);
}

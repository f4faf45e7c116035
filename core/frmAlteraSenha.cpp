/*
 * Builds the password dialog in code and passes the three typed texts to an AlteracaoDeSenha
 * object, which decides the outcome. Each change to the new password recalculates its level and
 * repaints three coloured boxes. Showing the window refreshes the user's name and the parameters
 * of the rules, and confirming turns their result code into accept, reject or a dialog that stays
 * open.
 */
#include "core/frmAlteraSenha.h"
#include "core/Local.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *caixa(QWidget *p)
{
    auto *l = new QLabel(p);
    l->setFixedSize(40, 14);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    return l;
}
// QColor::name() gives "#rrggbb", so QColor(0, 255, 0) becomes "background:#00ff00".
void pinta(QLabel *l, const QColor &c) { l->setStyleSheet(QStringLiteral("background:%1").arg(c.name())); }
} // namespace

TfrmAlteraSenha::TfrmAlteraSenha(QWidget *parent) : TfrmSimplesBase(parent)
{
    // Local is dereferenced here, so it must exist before the dialog is created.
    m_regras = std::make_unique<AlteracaoDeSenha>(*Local, false);
    auto *v = IniciaDialogo(QStringLiteral("frmAlteraSenha"), QStringLiteral("Senha"));
    lblNome = new QLabel(this);
    QFont f = lblNome->font();
    f.setBold(true);
    lblNome->setFont(f);
    v->addWidget(lblNome);
    auto *g = new QGridLayout;
    // Takes the member pointer by reference to fill it in, and installs the event filter that the
    // Enter handling depends on.
    auto senha = [this](QLineEdit *&e, const QString &rotulo, int linha, QGridLayout *grid) {
        e = new QLineEdit(this);
        e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        grid->addWidget(new QLabel(rotulo, this), linha, 0);
        grid->addWidget(e, linha, 1);
    };
    senha(EdtSenhaAtual, QStringLiteral("Digite a sua Senha Atual"), 0, g);
    senha(EdtSenhaNova, QStringLiteral("Digite a Nova Senha"), 1, g);
    senha(EdtSenhaNova2, QStringLiteral("Repita a Nova Senha"), 2, g);
    v->addLayout(g);
    auto *h = new QHBoxLayout;
    lblFacil = caixa(this);
    lblMedio = caixa(this);
    lblDificil = caixa(this);
    lblNivel = new QLabel(this);
    h->addWidget(lblFacil);
    h->addWidget(lblMedio);
    h->addWidget(lblDificil);
    h->addWidget(lblNivel);
    h->addStretch();
    v->addLayout(h);
    for (const char *t : {"O nível de complexidade da senha pode ser:", "FÁCIL: quando há somente um tipo de caractere.",
                          "MÉDIO: quando há dois tipos diferentes de caracteres",
                          "DIFÍCIL: quando há três tipos diferentes de caracteres",
                          "OBS: Uma senha pode ser composta por 3 tipos de caracteres: LETRAS, NÚMEROS OU CARACTERES "
                          "ESPECIAIS (por exemplo: +*{%#&&@)"}) {
        auto *l = new QLabel(QString::fromUtf8(t), this);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    // The row stores the created buttons through the addresses given, so btnOK and btnCancelar can
    // be used only after this statement.
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("Alterar Senha"), 0, &btnOK, [this] { btnOKClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Fechar sem alterar"), 0, &btnCancelar,
                                         [this] { reject(); }}});
    // Push buttons in a QDialog are auto-default and could react to Enter, which eventFilter
    // handles for the edits.
    btnOK->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    b->insertStretch(0);
    v->addLayout(b);
    connect(EdtSenhaNova, &QLineEdit::textChanged, this, &TfrmAlteraSenha::EdtSenhaNovaChange);
    // No text has changed yet, so the first painting of the boxes has to be asked for directly.
    EdtSenhaNovaChange();
}

void TfrmAlteraSenha::showEvent(QShowEvent *e)
{
    TfrmSimplesBase::showEvent(e);
    EdtSenhaAtual->setFocus();
    lblNome->setText(Local->nmLogin.toUpper() + QStringLiteral(" - ") + Local->Nome);
    // Removes the level name that the constructor's first painting wrote; it comes back with the
    // next change of the text.
    lblNivel->clear();
    m_regras->AlteracaoObrigatoria = AlteracaoObrigatoria;
    m_regras->carregaParametros();
}

// Level 1 paints the first box red, 2 the second yellow and 3 the third green; any other level
// leaves all three white.
void TfrmAlteraSenha::EdtSenhaNovaChange()
{
    NivelComplexidadeDigitado = VerificaComplexidade(EdtSenhaNova->text());
    pinta(lblFacil, NivelComplexidadeDigitado == 1 ? QColor(Qt::red) : QColor(Qt::white));
    pinta(lblMedio, NivelComplexidadeDigitado == 2 ? QColor(Qt::yellow) : QColor(Qt::white));
    pinta(lblDificil, NivelComplexidadeDigitado == 3 ? QColor(0, 255, 0) : QColor(Qt::white));
    lblNivel->setText(NomeDoNivel(NivelComplexidadeDigitado));
}

// The mandatory flag is copied again in case it changed after the window was shown. confirma()
// reports through foco which edit needs attention; result 1 accepts, 2 rejects, and any other
// keeps the dialog open.
void TfrmAlteraSenha::btnOKClick()
{
    m_regras->AlteracaoObrigatoria = AlteracaoObrigatoria;
    AlteracaoDeSenha::Foco foco;
    const int r = m_regras->confirma(EdtSenhaAtual->text(), EdtSenhaNova->text(), EdtSenhaNova2->text(), foco);
    if (foco == AlteracaoDeSenha::Foco::SenhaAtual)
        EdtSenhaAtual->setFocus();
    else if (foco == AlteracaoDeSenha::Foco::SenhaNova)
        EdtSenhaNova->setFocus();
    if (r == 1)
        accept();
    else if (r == 2)
        reject();
}

// Enter moves from the current password to the new one, then to its repetition, and there
// confirms. Returning true consumes the key, so neither the edit nor the dialog acts on it again.
bool TfrmAlteraSenha::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == EdtSenhaAtual)
                EdtSenhaNova->setFocus();
            else if (o == EdtSenhaNova)
                EdtSenhaNova2->setFocus();
            else if (o == EdtSenhaNova2)
                btnOKClick();
            return true;
        }
    }
    return TfrmSimplesBase::eventFilter(o, e);
}

/*
 * Builds and runs two tabs of the request form, one for changes to dependants and one for coverage
 * beneficiaries. The rows live in f->Dados.dependentes; the trees are only a picture of them,
 * rebuilt after a change. A button handler finds the selected row, opens the dialog if values are
 * needed, changes the data through IncluiLinha, CorrigeLinha, ExcluiLinha or LimpaLinha, and
 * redraws its list. A tree row and its data share the same index, so the trees must not be sorted
 * or filtered on their own. The widgets are stored in the form's own fields, and the form's tabs
 * must exist before this object is constructed.
 */
#include "backoffice/telas/PaginaDependentesCPD.h"

#include "backoffice/solicitacao/DependentesSolicitacao.h"
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "backoffice/telas/frmIncluirDependenteCPD.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace backoffice;

namespace {

// The change marks' pictures: 1 include, 2 correct, 3 exclude.
QIcon iconeDep(int marca)
{
    // Indexed directly by the mark; entry 0 is a filler, since the range check below returns an
    // empty icon for a row without a mark.
    static const QColor cores[] = {QColor(), QColor(0, 150, 0), QColor(0, 90, 200), QColor(200, 0, 0)};
    if (marca < 1 || marca > 3)
        return QIcon();
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cores[marca]);
    g.setPen(Qt::NoPen);
    g.drawEllipse(1, 1, 12, 12);
    g.setPen(Qt::white);
    // Picks the letter by mark: mark 2 takes position 1 of "ICE", a white "C" over the disc.
    g.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QStringLiteral("ICE").mid(marca - 1, 1));
    return QIcon(p);
}

// Common setup of both lists. Column 0 is a narrow fixed column that holds only the mark's icon.
// Columns in `ocultas` are hidden rather than left out, so the position of a value in a row still
// equals its column number.
QTreeWidget *listaDep(QWidget *pai, const char *nome, const QStringList &colunas, const QList<int> &ocultas)
{
    auto *t = new QTreeWidget(pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setRootIsDecorated(false);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setColumnCount(colunas.size());
    t->setHeaderLabels(colunas);
    t->setColumnWidth(0, 30);
    t->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int c : ocultas)
        t->setColumnHidden(c, true);
    return t;
}

// Line i gets the icon of mark i + 1, so the texts must come in the order include, correct,
// exclude. The names follow the same order and become the object names of the pictures.
QWidget *legendaDep(QWidget *pai, const QStringList &textos, const QStringList &nomes)
{
    auto *w = new QWidget(pai);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *t = new QLabel(QStringLiteral("Identificações das Operações"), w);
    QFont fo = t->font();
    fo.setBold(true);
    t->setFont(fo);
    l->addWidget(t);
    for (int i = 0; i < textos.size(); ++i) {
        auto *h = new QHBoxLayout;
        auto *img = new QLabel(w);
        img->setObjectName(nomes.value(i));
        img->setPixmap(iconeDep(i + 1).pixmap(14, 14));
        h->addWidget(img);
        h->addWidget(new QLabel(textos[i], w), 1);
        l->addLayout(h);
    }
    return w;
}

// Text of the yes/no columns, which both lists keep hidden.
QString simDep(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

// The form is the QObject parent, so this object lives as long as the form whose fields it fills
// and whose buttons call it back.
TPaginaDependentesCPD::TPaginaDependentesCPD(TfrmCadSolicitacaoCPD *form) : QObject(form), f(form)
{
    {
        QWidget *p = f->tsContrato2;
        auto *l = new QVBoxLayout(p);
        l->addWidget(new QLabel(QStringLiteral("Alterações dos Dependentes"), p));
        auto *h = new QHBoxLayout;
        // The headings must stay in the order in which mostraDependentes builds its strings.
        // Column 7, "A", holds the additional flag and is hidden; the underline shows it instead.
        f->lvDependentes = listaDep(p, "lvDependentes",
                                 {QStringLiteral("OP"), QStringLiteral("Dependente"), QStringLiteral("Nascimento"), QStringLiteral("RG"),
                                  QStringLiteral("CPF"), QStringLiteral("Parentesco"), QStringLiteral("Falecimento"), QStringLiteral("A"),
                                  QStringLiteral("Adesão"), QStringLiteral("Telefones"), QStringLiteral("SMS"),
                                  QStringLiteral("Dependente Superior")},
                                 {7});
        h->addWidget(f->lvDependentes, 1);
        auto *lg = new QVBoxLayout;
        lg->addWidget(legendaDep(p, {QStringLiteral("-> Incluíndo Dependente"), QStringLiteral("-> Corrigindo Dependente"),
                                  QStringLiteral("-> Excluindo Dependente")},
                              {QStringLiteral("imgInclui"), QStringLiteral("imgAltera"), QStringLiteral("imgExclui")}));
        lg->addWidget(new QLabel(QStringLiteral("-> Dependentes adicionais terão o texto sublinhado"), p));
        lg->addStretch(1);
        h->addLayout(lg);
        l->addLayout(h, 1);
        // Each entry gives a button its object name, caption, the form's pointer for it and the
        // handler to run. The handlers capture this object, so it has to outlive the buttons' use.
        l->addLayout(new TLinhaDeBotoes(
            p, {{QStringLiteral("btnIncluirDependente"), QStringLiteral("Incluir Dependente"), 0, &f->btnIncluirDependente,
                 [this] { btnIncluirDependenteClick(); }},
                {QStringLiteral("btnAlterarDependente"), QStringLiteral("Corrigir Dependente"), 0, &f->btnAlterarDependente,
                 [this] { btnCorrigirClick(); }},
                {QStringLiteral("btnExcluirDependente"), QStringLiteral("Excluir Dependente"), 0, &f->btnExcluirDependente,
                 [this] { btnExcluirDependenteClick(); }},
                {QStringLiteral("btnLimparModificacao"), QStringLiteral("Limpar Modificação"), 0, &f->btnLimparModificacao,
                 [this] { btnLimparModificacaoClick(); }}}));
    }
    {
        QWidget *p = f->tsDependenteCobertura;
        auto *l = new QVBoxLayout(p);
        l->addWidget(new QLabel(QStringLiteral("Alterações da Cobertura dos Beneficiários"), p));
        l->addWidget(legendaDep(p, {QStringLiteral("-> Incluíndo Beneficiário"), QStringLiteral("-> Corrigindo Beneficiário"),
                                 QStringLiteral("-> Excluindo Beneficiário")},
                             {QStringLiteral("img4"), QStringLiteral("img5"), QStringLiteral("img6")}));
        // Same rule as the other list: the order matches mostraBeneficiarios. Hidden are columns
        // 9, 10 and 11, that is "A", "T" and "SC"; inserting a column before them means shifting
        // these numbers as well.
        f->lvDependenteCobertura = listaDep(p, "lvDependenteCobertura",
                                         {QStringLiteral("OP"), QStringLiteral("Dependente"), QStringLiteral("Nascimento"), QStringLiteral("RG"),
                                          QStringLiteral("CPF"), QStringLiteral("Parentesco"), QStringLiteral("Falecimento"),
                                          QStringLiteral("Cobertura"), QStringLiteral("Porcentagem"), QStringLiteral("A"), QStringLiteral("T"),
                                          QStringLiteral("SC"), QStringLiteral("Adesão"), QStringLiteral("Telefones"), QStringLiteral("SMS"),
                                          QStringLiteral("Segurado")},
                                         {9, 10, 11});
        l->addWidget(f->lvDependenteCobertura, 1);
        l->addLayout(new TLinhaDeBotoes(
            p, {{QStringLiteral("btnIncluirDependenteCobertura"), QStringLiteral("Incluir Beneficiário"), 0,
                 &f->btnIncluirDependenteCobertura, [this] { btnIncluirDependenteCoberturaClick(); }},
                {QStringLiteral("btnAlterarDependenteCobertura"), QStringLiteral("Corrigir Beneficiário"), 0,
                 &f->btnAlterarDependenteCobertura, [this] { btnCorrigirDependenteCoberturaClick(); }},
                {QStringLiteral("btnExcluirDependenteCobertura"), QStringLiteral("Excluir Beneficiário"), 0,
                 &f->btnExcluirDependenteCobertura, [this] { btnExcluirDependenteCoberturaClick(); }},
                {QStringLiteral("btnLimparDependenteCobertura"), QStringLiteral("Limpar Modificação"), 0,
                 &f->btnLimparDependenteCobertura, [this] { btnLimparDependenteCoberturaClick(); }}}));
    }
    // Installed only now, once both lists exist. This object's eventFilter serves the two of them.
    f->lvDependentes->installEventFilter(this);
    f->lvDependenteCobertura->installEventFilter(this);
}

// A list that already has a selected row keeps it, so coming back from a dialog or a button does
// not jump to the top. The event is passed on in either case.
bool TPaginaDependentesCPD::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a list that has rows focuses and selects its first row.
    if (event->type() == QEvent::FocusIn)
        if (auto *t = qobject_cast<QTreeWidget *>(watched); t && t->topLevelItemCount() > 0 && t->selectedItems().isEmpty())
            t->setCurrentItem(t->topLevelItem(0));
    return QObject::eventFilter(watched, event);
}

// A getOP other than 0 counts as recorded. The answer goes to LimpaLinha in both lists, and it
// stops excluding or clearing a dependant from switching the insured-person tab.
bool TPaginaDependentesCPD::gravada() const { return f->getOP != 0; }

// Position of the selected row, which is also its index in the data list because rows are added in
// that order. Gives -1 when nothing is selected, and the handlers must test for that before
// indexing.
int TPaginaDependentesCPD::selecionada(QTreeWidget *lista) const
{
    const auto s = lista->selectedItems();
    return s.isEmpty() ? -1 : lista->indexOfTopLevelItem(s.first());
}

// Redraws both lists from f->Dados, for use after that data has been loaded or replaced. The
// handlers redraw only the list they changed.
void TPaginaDependentesCPD::mostra()
{
    mostraDependentes();
    mostraBeneficiarios();
}

void TPaginaDependentesCPD::mostraDependentes()
{
    QTreeWidget *t = f->lvDependentes;
    // Read before clear(), which drops the selection. The selection is restored by position, not
    // by person: if row 1 of three is gone afterwards, the row that moved up to 1 is selected.
    const int atual = selecionada(t);
    t->clear();
    for (const LinhaDependente &l : f->Dados.dependentes.dependentes) {
        const ValoresDependente &v = l.valores;
        auto *it = new QTreeWidgetItem(t, {QString(), v.nome, TextoData(v.nascimento), v.rg, TextoCPF(v.cpf), v.dsParentesco,
                                           TextoData(v.falecimento), simDep(v.adicional), TextoData(v.adesao), v.telefones,
                                           v.sms, v.nmDependenteSuperior});
        it->setIcon(0, iconeDep(l.marca));
        // The mark is also kept as data on the item, since column 0 has no text to read it from.
        it->setData(0, Qt::UserRole, l.marca);
        // A font belongs to a single cell, so the underline is set column by column.
        if (v.adicional)
            for (int c = 0; c < t->columnCount(); ++c) {
                QFont fo = it->font(c);
                fo.setUnderline(true);
                it->setFont(c, fo);
            }
    }
    // The old position may no longer exist: with rows 0 to 2 and row 2 selected, a redraw with two
    // rows leaves none selected here.
    if (atual >= 0 && atual < t->topLevelItemCount())
        t->setCurrentItem(t->topLevelItem(atual));
}

void TPaginaDependentesCPD::mostraBeneficiarios()
{
    QTreeWidget *t = f->lvDependenteCobertura;
    const int atual = selecionada(t);
    t->clear();
    for (const LinhaDependente &l : f->Dados.dependentes.beneficiarios) {
        const ValoresDependente &v = l.valores;
        // Column 9 is a fixed "N", as the additional flag is not used for beneficiaries. Column 10
        // becomes "S" as soon as the row has a mark, whichever it is. The percentage is stored
        // with a point and goes through DecimalNaTela for display.
        auto *it = new QTreeWidgetItem(t, {QString(), v.nome, TextoData(v.nascimento), v.rg, TextoCPF(v.cpf), v.dsParentesco,
                                           TextoData(v.falecimento), v.nmCobertura, DecimalNaTela(v.porcentagem),
                                           QStringLiteral("N"), simDep(l.marca != 0), simDep(v.somenteCobertura), TextoData(v.adesao),
                                           v.telefones, v.sms, v.nmResponsavel});
        it->setIcon(0, iconeDep(l.marca));
        it->setData(0, Qt::UserRole, l.marca);
    }
    if (atual >= 0 && atual < t->topLevelItemCount())
        t->setCurrentItem(t->topLevelItem(atual));
}

// Turns the request for a new insured person on or off. The flag and the tab are changed together
// so they agree, and before the callback, which therefore finds the form already updated. The
// callback is optional and runs only when the insured person becomes required.
void TPaginaDependentesCPD::seguradoDoContrato(bool exigido)
{
    f->flags.flAssegurado = exigido;
    f->pgc1->setTabVisible(f->pgc1->indexOf(f->tsAssegurado), exigido);
    if (exigido && aoExigirSegurado)
        aoExigirSegurado();
}

namespace {

// Creates the dialog with what its four uses have in common: title, contract and whether the
// holder is a natural person. The form is its parent, but the unique_ptr destroys it when the
// handler ends, so values must be taken from it before that.
std::unique_ptr<TfrmIncluirDependenteCPD> dialogoDep(TfrmCadSolicitacaoCPD *f, const QString &titulo)
{
    auto d = std::make_unique<TfrmIncluirDependenteCPD>(f);
    d->setWindowTitle(titulo);
    d->idContrato = f->idContrato;
    d->cdContrato = f->lblContrato->text();
    d->flPessoaFisica = f->Cabecalho.flPessoaFisica;
    return d;
}

// Copies the values that dependants and beneficiaries share. What belongs to one kind only, such
// as the superior dependant or the coverage, is set by the handler. The relationship is passed as
// an id rather than as text.
void preencheDep(TfrmIncluirDependenteCPD &d, const ValoresDependente &v)
{
    d.edtNomeDependente->setText(v.nome);
    d.edtNascDepende->setText(TextoData(v.nascimento));
    d.edtRGDepende->setText(v.rg);
    d.edtCPFDepende->setText(v.cpf);
    d.edtFalecimento->setText(TextoData(v.falecimento));
    d.edtAdesao->setText(TextoData(v.adesao));
    d.edtCdTelefones->setText(v.telefones);
    d.edtCdTelefoneSMS->setText(v.sms);
    d.idParentesco = v.idParentesco;
}

bool aceitoDep(TfrmIncluirDependenteCPD &d) { return ExibeModal(&d) == QDialog::Accepted; }

} // namespace

void TPaginaDependentesCPD::btnIncluirDependenteClick()
{
    auto d = dialogoDep(f, QStringLiteral("Cadastro de Novo Dependente"));
    // Counts over the form's current rows, not over the contract in the database, so changes
    // already made on this page are taken into account. The server's date is the reference day,
    // which keeps a wrong workstation clock out of it.
    const ContadoresDependentes c = ContaDependentes(f->Dados.dependentes, Local->DataServidor().date());
    d->QtdDep = c.QtdDepF;
    d->QtdAdic = c.QtdAdicF;
    d->qtDependentesSemData = c.qtDependentesSemDataF;
    d->qtdDependestesAcimaIdade = c.qtdDependestesAcimaIdadeF;
    d->edtAdesao->setText(TextoData(Local->DataServidor().date()));
    d->idServicoUnico = ServicoUnicoContrato(&DM->ADOConnection1, f->idContrato);
    // On cancel the handler leaves before touching the data, so the list needs no redraw.
    if (!aceitoDep(*d))
        return;
    IncluiLinha(f->Dados.dependentes.dependentes, d->Valores());
    mostraDependentes();
}

void TPaginaDependentesCPD::btnCorrigirClick()
{
    const int i = selecionada(f->lvDependentes);
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Dependente na qual Deseja Alterar!"));
        f->lvDependentes->setFocus();
        return;
    }
    // This reference only serves to fill the dialog. After the dialog closes the row is indexed
    // again, so the reference need not survive the modal loop.
    LinhaDependente &l = f->Dados.dependentes.dependentes[i];
    auto d = dialogoDep(f, QStringLiteral("Alteração de Dependente"));
    preencheDep(*d, l.valores);
    d->idDependenteSuperior = l.valores.idDependenteSuperior;
    d->chkAdicional->setChecked(l.valores.adicional);
    if (!aceitoDep(*d))
        return;
    // The row is corrected in place, so it keeps its position and stays selected after the redraw.
    CorrigeLinha(f->Dados.dependentes.dependentes[i], d->Valores());
    mostraDependentes();
}

void TPaginaDependentesCPD::btnExcluirDependenteClick()
{
    const int i = selecionada(f->lvDependentes);
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Dependente na qual Sairá do Plano!"));
        f->lvDependentes->setFocus();
        return;
    }
    // Copied before ExcluiLinha receives the list, so the test below does not depend on what is
    // left at position i.
    const bool asseguradoG36 = f->Dados.dependentes.dependentes[i].asseguradoG36;
    // ExcluiLinha has to stay first in this condition: && stops at the first false, so behind
    // gravada() it would not run for a recorded request. When it returns false for a dependant
    // with asseguradoG36, and the request is not recorded, a new insured person becomes required.
    if (!ExcluiLinha(f->Dados.dependentes.dependentes, i) && !gravada() && asseguradoG36)
        seguradoDoContrato(true);
    mostraDependentes();
}

void TPaginaDependentesCPD::btnLimparModificacaoClick()
{
    const int i = selecionada(f->lvDependentes);
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Dependente na qual não irá ser Modificado!"));
        f->lvDependentes->setFocus();
        return;
    }
    const LinhaDependente &l = f->Dados.dependentes.dependentes[i];
    // The counterpart of the exclusion: undoing mark 3 on such a dependant withdraws the need for
    // a new insured person. It is tested before LimpaLinha, while the row still has its mark.
    if (!gravada() && l.marca == 3 && l.asseguradoG36)
        seguradoDoContrato(false);
    LimpaLinha(f->Dados.dependentes.dependentes, i, gravada());
    mostraDependentes();
}

namespace {

// The beneficiary dialog's inputs the form gives for inclusion and correction alike.
void entradasCoberturaDep(TfrmCadSolicitacaoCPD *f, TfrmIncluirDependenteCPD &d, int idAssegurado, int idServicoNovo)
{
    d.flCobertura = true;
    const bool titularVisivel = f->pgc1->isTabVisible(f->pgc1->indexOf(f->tsContrato));
    // The two sources of the insured person exclude each other. With idAssegurado 15, only the id
    // "15" is passed on. With 0, the name typed for the holder is used, provided the holder's tab
    // is visible and option 2 of grpTipo is checked; otherwise the dialog gets neither.
    if (titularVisivel && f->grpTipo->checkedId() == 2 && idAssegurado < 1)
        d.nmPessoaExterna = f->edtNome->text().trimmed();
    if (idAssegurado >= 1)
        d.idPessoasResponsavelBeneficiario = QString::number(idAssegurado);
    // Without a new service the dialog's idServico is left as the dialog set it.
    if (idServicoNovo > 0)
        d.idServico = idServicoNovo;
}

} // namespace

void TPaginaDependentesCPD::btnIncluirDependenteCoberturaClick()
{
    auto d = dialogoDep(f, QStringLiteral("Cadastro de Novo Dependente Cobertura"));
    // The insured person and the new service are asked for at each opening, so the dialog reflects
    // what the form holds at that moment.
    entradasCoberturaDep(f, *d, idPessoaAssegurado(), idServicoNovo());
    // A beneficiary being included cannot be given a date of death; the correction dialog leaves
    // that field as it is.
    d->edtFalecimento->setEnabled(false);
    d->edtAdesao->setText(TextoData(Local->DataServidor().date()));
    if (!aceitoDep(*d))
        return;
    IncluiLinha(f->Dados.dependentes.beneficiarios, d->Valores());
    mostraBeneficiarios();
}

void TPaginaDependentesCPD::btnCorrigirDependenteCoberturaClick()
{
    const int i = selecionada(f->lvDependenteCobertura);
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Dependente na qual Deseja Alterar!"));
        f->lvDependenteCobertura->setFocus();
        return;
    }
    // A copy, unlike in btnCorrigirClick, so the values stay fixed while the dialog is being
    // prepared and shown.
    const ValoresDependente v = f->Dados.dependentes.beneficiarios[i].valores;
    auto d = dialogoDep(f, QStringLiteral("Alteração de Dependente Cobertura"));
    entradasCoberturaDep(f, *d, idPessoaAssegurado(), idServicoNovo());
    preencheDep(*d, v);
    d->idCobertura = v.idCobertura;
    // Passed in its stored form, a decimal with a point such as "12.5", not in the form shown in
    // the list.
    d->vlCobertura = v.porcentagem;
    d->chkSomenteCobertura->setChecked(v.somenteCobertura);
    // May be -1, which stands for the new insured person typed on the form and has no id yet.
    d->idSegurado = v.idResponsavel;
    if (!aceitoDep(*d))
        return;
    CorrigeLinha(f->Dados.dependentes.beneficiarios[i], d->Valores());
    mostraBeneficiarios();
}

void TPaginaDependentesCPD::btnExcluirDependenteCoberturaClick()
{
    const int i = selecionada(f->lvDependenteCobertura);
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Dependente na qual Sairá do Plano!"));
        f->lvDependenteCobertura->setFocus();
        return;
    }
    // The result is not needed here: excluding a beneficiary does not affect the insured-person
    // tab, unlike excluding a dependant.
    ExcluiLinha(f->Dados.dependentes.beneficiarios, i);
    mostraBeneficiarios();
}

void TPaginaDependentesCPD::btnLimparDependenteCoberturaClick()
{
    const int i = selecionada(f->lvDependenteCobertura);
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Dependente na qual não irá ser Modificado!"));
        f->lvDependenteCobertura->setFocus();
        return;
    }
    // Clearing a beneficiary likewise leaves the insured-person tab alone, so no check of the mark
    // comes before it.
    LimpaLinha(f->Dados.dependentes.beneficiarios, i, gravada());
    mostraBeneficiarios();
}

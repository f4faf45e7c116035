/*
 * Lets the user record the beneficiaries of the coverages held by a sale's insured people, and
 * manage who those insured people are. Showing the page loads the combos and both lists for
 * idVenda; choosing an insured person loads the coverages of a service, and choosing a coverage
 * sets the percentage. The add button packs the fields into one record and passes it to
 * TCoberturaVenda, as an insertion or, after a double click on a listed beneficiary, as a change.
 * Combo positions are turned into people through m_segurados, so the two must be rebuilt together.
 */
#include "sales/telas/PaginaCoberturaVenda.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "contracts/dependentes/frmIncluirAssegurado.h"
#include "core/Local.h"
#include "core/ui/ExibicaoModal.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/MotivoDoErro.h"
#include "core/db/Query.h"
#include "core/frmMontaListBox.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/Listas.h"
#include "core/util/FormatosBR.h"

using namespace venda;

namespace {
// A null or invalid date becomes empty text, so it shows as a blank cell or clears the birth date
// field.
QString dataCobertura(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
} // namespace

// Builds the widgets and wires their signals without reading any sale data; the combos and lists
// stay empty until tsDepenCoberturaShow runs with idVenda set.
TPaginaCoberturaVenda::TPaginaCoberturaVenda(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaCoberturaVenda"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Cobertura de Beneficiários"), this));
    auto *f = new QFormLayout;
    auto texto = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    cbbBeneficiarioResponsavel = new QComboBox(this);
    cbbBeneficiarioResponsavel->setObjectName(QStringLiteral("cbbBeneficiarioResponsavel"));
    cbbCobertura = new QComboBox(this);
    cbbCobertura->setObjectName(QStringLiteral("cbbCobertura"));
    cbbParentescoC = new QComboBox(this);
    cbbParentescoC->setObjectName(QStringLiteral("cbbParentescoC"));
    edtNomeC = texto("edtNomeC");
    actPesquisaDependente = edtNomeC->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    actPesquisaDependente->setObjectName(QStringLiteral("actPesquisaDependente"));
    actPesquisaDependente->setToolTip(QStringLiteral("Clique aqui para pesquisar da lista de dependentes"));
    edtRGC = texto("edtRGC");
    edtCPFC = texto("edtCPFC");
    edtTelefonesC = texto("edtTelefonesC");
    medtNascimentoC = texto("medtNascimentoC");
    // With this mask a cleared field still returns its separators, "//", so testing the text for
    // emptiness would not detect a missing date.
    medtNascimentoC->setInputMask(QStringLiteral("99/99/9999;_"));
    edtPorcentagem = texto("edtPorcentagem");
    chkManterDados = new QCheckBox(QStringLiteral("Manter Dados do Beneficiário"), this);
    f->addRow(QStringLiteral("Segurado"), cbbBeneficiarioResponsavel);
    f->addRow(QStringLiteral("Cobertura"), cbbCobertura);
    f->addRow(QStringLiteral("Porcentagem"), edtPorcentagem);
    f->addRow(QStringLiteral("Nome"), edtNomeC);
    f->addRow(QStringLiteral("Parentesco"), cbbParentescoC);
    f->addRow(QStringLiteral("Nascimento"), medtNascimentoC);
    f->addRow(QStringLiteral("RG"), edtRGC);
    f->addRow(QStringLiteral("CPF"), edtCPFC);
    f->addRow(QStringLiteral("Contatos"), edtTelefonesC);
    f->addRow(QString(), chkManterDados);
    l->addLayout(f);
    auto *b = new QHBoxLayout;
    btnAddC = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAddC->setObjectName(QStringLiteral("btnAddC"));
    btnRemoveC = new QPushButton(QStringLiteral("Excluir"), this);
    btnRemoveC->setObjectName(QStringLiteral("btnRemoveC"));
    b->addWidget(btnAddC);
    b->addWidget(btnRemoveC);
    b->addStretch();
    l->addLayout(b);
    lvDependenteC = ui::ListaSomenteLeitura(this, "lvDependenteC",
                                            {QStringLiteral("Seq"), QStringLiteral("Nome"), QStringLiteral("Cobertura"),
                                             QStringLiteral("Porcentagem"), QStringLiteral("Nascimento"), QStringLiteral("RG"),
                                             QStringLiteral("CPF"), QStringLiteral("Contatos"), QStringLiteral("Parentesco"),
                                             QStringLiteral("Segurado")});
    l->addWidget(lvDependenteC);
    l->addWidget(new QLabel(QStringLiteral("Pessoa Segurada"), this));
    auto *bs = new QHBoxLayout;
    btnAdicionarAssegurado = new QPushButton(QStringLiteral("Adicionar Segurado"), this);
    btnAdicionarAssegurado->setObjectName(QStringLiteral("btnAdicionarAssegurado"));
    btnRemoverAssegurado = new QPushButton(QStringLiteral("Remover Segurado"), this);
    btnRemoverAssegurado->setObjectName(QStringLiteral("btnRemoverAssegurado"));
    bs->addWidget(btnAdicionarAssegurado);
    bs->addWidget(btnRemoverAssegurado);
    bs->addStretch();
    l->addLayout(bs);
    LvAssegurado = ui::ListaSomenteLeitura(this, "LvAssegurado",
                                           {QStringLiteral("Tipo"), QStringLiteral("Nome"), QStringLiteral("Nascimento"),
                                            QStringLiteral("RG"), QStringLiteral("CPF"), QStringLiteral("Contatos"),
                                            QStringLiteral("Fone SMS")});
    l->addWidget(LvAssegurado);

    // The activated signal fires on a user's choice and not on setCurrentIndex. Code that moves
    // this combo must therefore call the handler itself, as lvDependenteCDblClick does.
    connect(cbbBeneficiarioResponsavel, qOverload<int>(&QComboBox::activated), this, [this] { cbbBeneficiarioResponsavelChange(); });
    connect(cbbCobertura, qOverload<int>(&QComboBox::activated), this, [this] { cbbCoberturaChange(); });
    connect(actPesquisaDependente, &QAction::triggered, this, [this] { edtNomeCRightButtonClick(); });
    connect(btnAddC, &QPushButton::clicked, this, [this] { btnAddCClick(); });
    connect(btnRemoveC, &QPushButton::clicked, this, [this] { btnRemoveCClick(); });
    connect(lvDependenteC, &QTreeWidget::itemDoubleClicked, this, [this] { lvDependenteCDblClick(); });
    connect(btnAdicionarAssegurado, &QPushButton::clicked, this, [this] { btnAdicionarAsseguradoClick(); });
    connect(btnRemoverAssegurado, &QPushButton::clicked, this, [this] { btnRemoverAsseguradoClick(); });
}

// Reloads the whole page from the database and leaves the form ready for an insertion. idVenda
// must be set first, because the queries behind both lists and the insured combo filter on it.
void TPaginaCoberturaVenda::tsDepenCoberturaShow()
{
    ui::MontaCbbNaChave(cbbParentescoC, QStringLiteral("select idParentesco, dsParentesco from TbgParentesco"
                                                       " where trim(dsParentesco) <> '' and not flDesativado order by dsParentesco"),
                        QStringLiteral("idParentesco"), QStringLiteral("dsParentesco"), QStringLiteral(" -- SELECIONE --"), 0);
    MontaBeneficiarioResponsavel();
    MontaDependentesCobertura();
    MontaVendaAssegurado();
    cbbCobertura->clear();
    // Runs after the combos are filled, since it moves the relationship and insured combos back to
    // their prompts, which must already exist.
    LimpaCamposDependentesCobertura();
}

// Rebuilds the insured combo together with m_segurados. Position 0 is the prompt, so combo
// position i stands for m_segurados[i - 1]; adding an item to one without the other would shift
// every later choice to the wrong person.
void TPaginaCoberturaVenda::MontaBeneficiarioResponsavel()
{
    cbbBeneficiarioResponsavel->clear();
    m_segurados.clear();
    cbbBeneficiarioResponsavel->addItem(QStringLiteral("--ESCOLHA UM SEGURADO"), 0);
    // Each insured person with each insurance service it holds: the holder keyed by the sale.
    auto q = db::NovaQuery(QStringLiteral(
        "select coalesce(VS.idDependenteVenda, V.idVenda) as chave, VS.idServico, VS.idDependenteVenda is null as titular,"
        "       coalesce(D.nmDependente, V.nmCliente) || case when S.flUnico then ' (PLANO)' else ' (TAXA)' end as nmCliente"
        "  from comVendaSegurado VS join comVenda V on V.idVenda = VS.idVenda join cntServico S on S.idServico = VS.idServico"
        "  left join comDependenteVenda D on D.idDependenteVenda = VS.idDependenteVenda"
        " where VS.idVenda = :v and (D.idDependenteVenda is null or not D.flExcluido)"
        " order by titular desc, nmCliente, VS.idVendaSegurado"), nullptr, {{QStringLiteral("v"), idVenda}});
    // A person with two services gives two entries, such as "Ana (PLANO)" and "Ana (TAXA)". The
    // holder's key is a sale id and a dependant's key is a dependant id, so the numbers may
    // coincide and titular has to be compared along with chave.
    for (q->first(); !q->eof(); q->next()) {
        Segurado s;
        s.chave = q->fieldByName(QStringLiteral("chave")).asInteger();
        s.idServico = q->fieldByName(QStringLiteral("idServico")).asInteger();
        s.titular = q->fieldByName(QStringLiteral("titular")).asBoolean();
        s.nome = q->fieldByName(QStringLiteral("nmCliente")).asString();
        m_segurados.append(s);
        // The size is taken after the append, so the first person stores 1, the same as its combo
        // position.
        cbbBeneficiarioResponsavel->addItem(s.nome, m_segurados.size());
    }
}

// Turns a combo position into the service used for coverages and for saving: that of the person's
// first entry in m_segurados. With entries (Ana, 7) and (Ana, 9), position 2 finds Ana at the
// first entry and returns 7.
int TPaginaCoberturaVenda::ServicoDoSegurado(int i) const
{
    // Position 0 is the prompt and -1 means no selection; both return 0 and keep the i - 1 index
    // below within bounds.
    if (i <= 0 || i > m_segurados.size())
        return 0;
    const Segurado &s = m_segurados[i - 1];
    for (const Segurado &x : m_segurados)
        if (x.titular == s.titular && x.chave == s.chave)
            return x.idServico;
    return s.idServico;
}

// Offers the sale's dependants that are not excluded and copies the chosen one's personal data
// into the form. Nothing is saved here, and the insured person, coverage and percentage stay as
// they were.
void TPaginaCoberturaVenda::edtNomeCRightButtonClick()
{
    auto *f = new TfrmMontaListBox(this);
    // The modal call runs an event loop in which the dialog could be destroyed, for example along
    // with its parent page. The guarded pointer then becomes null instead of dangling.
    QPointer<TfrmMontaListBox> guarda(f);
    // The dialog must outlive its closing, because the chosen row is read from its qryDados
    // afterwards.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->lblTitulo->setText(QStringLiteral("SELECIONE UM DEPENDENTE"));
    f->flFilterQry = true;
    f->CampoChave = QStringLiteral("idDependenteVenda");
    f->CampoString = QStringLiteral("nmDependente");
    f->qryDados.setSQL(QStringLiteral("select idDependenteVenda, nmDependente from comDependenteVenda"
                                      " where idVenda = :v and not flExcluido order by nmDependente"));
    f->qryDados.bind(QStringLiteral("v"), idVenda);
    ui::MontaListBox(f->CampoChave, f->CampoString, f->lsbLista, &f->qryDados, false);
    const int r = ExibeModal(f);
    // Any result other than 1, or a dialog already destroyed, gives 0 and leaves the form
    // untouched. The id has to be read before the delete, which also destroys the query.
    const int idDependente = guarda && r == 1 ? guarda->qryDados.fieldByName(QStringLiteral("idDependenteVenda")).asInteger() : 0;
    delete guarda.data();
    if (idDependente <= 0)
        return;
    // The list query carries just the id and name, so the remaining fields are read here.
    // Filtering by idVenda as well keeps the row within this sale.
    auto q = db::NovaQuery(QStringLiteral("select nmDependente, cdRG, cdCPF, cdTelefones, dtNascimento, idParentesco"
                                          " from comDependenteVenda where idDependenteVenda = :d and idVenda = :v"),
                           nullptr, {{QStringLiteral("d"), idDependente}, {QStringLiteral("v"), idVenda}});
    if (q->eof())
        return;
    edtNomeC->setText(q->fieldByName(QStringLiteral("nmDependente")).asString().trimmed());
    edtRGC->setText(q->fieldByName(QStringLiteral("cdRG")).asString().trimmed());
    edtCPFC->setText(q->fieldByName(QStringLiteral("cdCPF")).asString().trimmed());
    edtTelefonesC->setText(q->fieldByName(QStringLiteral("cdTelefones")).asString().trimmed());
    medtNascimentoC->setText(dataCobertura(q->fieldByName(QStringLiteral("dtNascimento")).asDate()));
    ui::PosicionaCbb(cbbParentescoC, q->fieldByName(QStringLiteral("idParentesco")).asInteger());
}

// Refills the coverages for the selected insured person. The old ones are cleared before the
// position is checked, so going back to the prompt leaves no coverage of the previous person to
// choose.
void TPaginaCoberturaVenda::cbbBeneficiarioResponsavelChange()
{
    cbbCobertura->clear();
    const int i = cbbBeneficiarioResponsavel->currentIndex();
    if (i <= 0)
        return;
    // Offers the service's coverages that are marked flPorBeneficiario, with a prompt of key 0 in
    // front.
    ui::MontaCbbNaChave(cbbCobertura, QStringLiteral(
        "select C.idCobertura, C.nmCobertura from cntCobertura C join cntServicoCobertura SC on SC.idCobertura = C.idCobertura"
        " where SC.idServico = :s and C.flPorBeneficiario order by C.nmCobertura"),
        QStringLiteral("idCobertura"), QStringLiteral("nmCobertura"), QStringLiteral("-- SELECIONE UMA COBERTURA"), 0,
        {{QStringLiteral("s"), ServicoDoSegurado(i)}});
}

// Sets the percentage according to how many beneficiaries the coverage takes. A limit of 1 fixes
// it at 100 and locks the field; another limit starts at 0 and lets the user type; no coverage
// gives 0 and locks it.
void TPaginaCoberturaVenda::cbbCoberturaChange()
{
    const int id = ui::CbbChaveEscolhida(cbbCobertura);
    // The prompt's key is not positive, so it skips the query and counts as a quantity of 0.
    const int qtd = id > 0 ? db::Volte(QStringLiteral("select qtdBeneficiario from cntCobertura where idCobertura = :c"),
                                       QStringLiteral("qtdBeneficiario"), {{QStringLiteral("c"), id}}, 0).toInt() : 0;
    edtPorcentagem->setEnabled(id > 0 && qtd != 1);
    edtPorcentagem->setText(id > 0 && qtd == 1 ? QStringLiteral("100") : QStringLiteral("0"));
}

// Empties the form and drops any change in progress, so the next click on the add button inserts.
// The "keep data" box is left as the user set it.
void TPaginaCoberturaVenda::LimpaCamposDependentesCobertura()
{
    for (QLineEdit *e : {edtNomeC, edtRGC, edtCPFC, edtTelefonesC, medtNascimentoC})
        e->clear();
    edtPorcentagem->setText(QStringLiteral("0"));
    if (cbbParentescoC->count())
        cbbParentescoC->setCurrentIndex(0);
    if (cbbBeneficiarioResponsavel->count())
        cbbBeneficiarioResponsavel->setCurrentIndex(0);
    cbbCobertura->clear();
    // The flag and the id go together: btnAddCClick uses the id just while the flag is set, so a
    // leftover flag would send new data over an existing record.
    AlterarC = false;
    idDependenteAlteraCobertura = 0;
    btnAddC->setText(QStringLiteral("Adicionar"));
}

// Lists the sale's beneficiaries that are not excluded. The left joins keep a row whose coverage,
// relationship or dependant is not found, and with no dependant the insured name falls back to the
// sale's holder.
void TPaginaCoberturaVenda::MontaDependentesCobertura()
{
    lvDependenteC->clear();
    auto q = db::NovaQuery(QStringLiteral(
        "select DV.idDependenteVendaCobertura, row_number() over (order by DV.idDependenteVendaCobertura) as seq,"
        "       DV.nmDependenteCobertura, C.nmCobertura, DV.vlPorcentagem, DV.dtNascimentoCobertura, DV.cdRGCobertura,"
        "       DV.cdCPFCobertura, DV.cdTelefonesCobertura, P.dsParentesco, coalesce(DD.nmDependente, V.nmCliente) as nmSegurado"
        "  from comDependenteCobertura DV join comVenda V on V.idVenda = DV.idVenda"
        "  left join cntCobertura C on C.idCobertura = DV.idCobertura"
        "  left join TbgParentesco P on P.idParentesco = DV.idParentescoCobertura"
        "  left join comDependenteVenda DD on DD.idDependenteVenda = DV.idDependenteVenda"
        " where DV.idVenda = :v and not DV.flExcluido order by seq"), nullptr, {{QStringLiteral("v"), idVenda}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lvDependenteC);
        // The sequence is counted over the rows shown, so ids 10 and 12 appear as 1 and 2. It
        // changes after removals and cannot identify a record.
        it->setText(0, QString::number(q->fieldByName(QStringLiteral("seq")).asInteger()));
        it->setText(1, q->fieldByName(QStringLiteral("nmDependenteCobertura")).asString());
        it->setText(2, q->fieldByName(QStringLiteral("nmCobertura")).asString());
        it->setText(3, formatos::numeroCurto(q->fieldByName(QStringLiteral("vlPorcentagem")).asFloat(), 2));
        it->setText(4, dataCobertura(q->fieldByName(QStringLiteral("dtNascimentoCobertura")).asDate()));
        it->setText(5, q->fieldByName(QStringLiteral("cdRGCobertura")).asString());
        it->setText(6, q->fieldByName(QStringLiteral("cdCPFCobertura")).asString());
        it->setText(7, q->fieldByName(QStringLiteral("cdTelefonesCobertura")).asString());
        it->setText(8, q->fieldByName(QStringLiteral("dsParentesco")).asString());
        it->setText(9, q->fieldByName(QStringLiteral("nmSegurado")).asString());
        // The real record id travels hidden in column 0; the double click and the removal read it
        // from there.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idDependenteVendaCobertura")).asInteger());
    }
}

// Lists the people flagged as insured, the holder as "T" and dependants as "D", then decides
// whether another may be added. The union reads them from two tables, each row with its count of
// comServicoCliente records.
void TPaginaCoberturaVenda::MontaVendaAssegurado()
{
    LvAssegurado->clear();
    auto q = db::NovaQuery(QStringLiteral(
        "select 'T' as tipo, V.idVenda as chave, V.nmCliente as nome, V.dtNascimento, V.cdRG, V.cdCPF, V.cdTelefones, V.dsFoneSMS,"
        "       (select count(*) from comServicoCliente SC where SC.idVenda = V.idVenda and SC.idDependenteVenda is null) as qtd"
        "  from comVenda V where V.idVenda = :v and V.flAsseguradoG36"
        " union all "
        "select 'D', D.idDependenteVenda, D.nmDependente, D.dtNascimento, D.cdRG, D.cdCPF, D.cdTelefones, D.cdFoneSMS,"
        "       (select count(*) from comServicoCliente SC where SC.idDependenteVenda = D.idDependenteVenda)"
        "  from comDependenteVenda D where D.idVenda = :v and not D.flExcluido and D.flAsseguradoG36"), nullptr,
        {{QStringLiteral("v"), idVenda}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(LvAssegurado);
        it->setText(0, q->fieldByName(QStringLiteral("tipo")).asString());
        it->setText(1, q->fieldByName(QStringLiteral("nome")).asString());
        it->setText(2, dataCobertura(q->fieldByName(QStringLiteral("dtNascimento")).asDate()));
        it->setText(3, q->fieldByName(QStringLiteral("cdRG")).asString());
        it->setText(4, q->fieldByName(QStringLiteral("cdCPF")).asString());
        it->setText(5, q->fieldByName(QStringLiteral("cdTelefones")).asString());
        it->setText(6, q->fieldByName(QStringLiteral("dsFoneSMS")).asString());
        // For a "T" row this is the sale id and for a "D" row the dependant id, so the key has a
        // meaning just together with the type in column 0.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("chave")).asInteger());
        it->setData(1, Qt::UserRole, q->fieldByName(QStringLiteral("qtd")).asInteger());
    }
    // An insured person who joined no individually billed service holds the sale's place.
    bool semPlanoIndividual = false;
    // One person with a count of 0 is enough to disable the button: counts 2 and 0 disable it, 2
    // and 1 leave it enabled, and so does an empty list.
    for (int i = 0; i < LvAssegurado->topLevelItemCount(); ++i)
        semPlanoIndividual = semPlanoIndividual || LvAssegurado->topLevelItem(i)->data(1, Qt::UserRole).toInt() == 0;
    btnAdicionarAssegurado->setEnabled(!semPlanoIndividual);
}

// Collects the form into one record and inserts it or changes the record being edited. Checks on
// the data are left to TCoberturaVenda, whose exceptions become the message shown.
void TPaginaCoberturaVenda::btnAddCClick()
{
    const int i = cbbBeneficiarioResponsavel->currentIndex();
    Beneficiario b;
    b.idCobertura = ui::CbbChaveEscolhida(cbbCobertura);
    b.nmDependenteCobertura = edtNomeC->text();
    b.cdRGCobertura = edtRGC->text();
    b.cdCPFCobertura = edtCPFC->text();
    b.cdTelefonesCobertura = edtTelefonesC->text();
    b.dtNascimentoCobertura = formatos::lerData(medtNascimentoC->text());
    b.idParentescoCobertura = ui::CbbChaveEscolhida(cbbParentescoC);
    // A decimal comma is accepted, so "33,5" becomes 33.5. Text that is not a number, including
    // "1.000,5" with its two points after the replacement, gives 0.
    b.vlPorcentagem = edtPorcentagem->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    // With the prompt selected, the insured person and service keep the defaults of Beneficiario.
    if (i > 0) {
        // The holder is stored as dependant 0, because its chave is the sale id and would be taken
        // for a dependant's.
        b.idDependenteVenda = m_segurados[i - 1].titular ? 0 : m_segurados[i - 1].chave;
        b.idServicoSeguro = ServicoDoSegurado(i);
    }
    TCoberturaVenda cob(*Local);
    try {
        if (AlterarC) {
            cob.Altera(idDependenteAlteraCobertura, idVenda, b);
            Local->MSG_OK(QStringLiteral("Dependente Alterado com Sucesso!"));
            LimpaCamposDependentesCobertura();
        } else {
            cob.Insere(idVenda, b, i > 0 ? m_segurados[i - 1].nome : QString(), cbbCobertura->currentText());
            Local->MSG_OK(QStringLiteral("Dependente Incluído com Sucesso!"));
            // Keeping the data leaves the person and the insured selection in place and resets the
            // coverage and percentage, so the same beneficiary can be entered for another coverage
            // without retyping.
            if (chkManterDados->isChecked()) {
                edtPorcentagem->setText(QStringLiteral("0"));
                if (cbbCobertura->count())
                    cbbCobertura->setCurrentIndex(0);
            } else {
                LimpaCamposDependentesCobertura();
            }
        }
    } catch (const std::exception &e) {
        // Returning here keeps the typed fields and the edit mode, so the user can correct the
        // data and click again.
        Local->MSG_OK(db::MotivoDoErro(e), true);
        return;
    }
    btnAddC->setText(QStringLiteral("Adicionar"));
    MontaDependentesCobertura();
}

// Loads the double-clicked beneficiary into the form and switches the add button to changing it.
// The record is read again from the table, because the list shows names where the combos need ids.
void TPaginaCoberturaVenda::lvDependenteCDblClick()
{
    QTreeWidgetItem *it = lvDependenteC->currentItem();
    if (!it)
        return;
    auto q = db::NovaQuery(QStringLiteral("select * from comDependenteCobertura where idDependenteVendaCobertura = :c"), nullptr,
                           {{QStringLiteral("c"), it->data(0, Qt::UserRole).toInt()}});
    if (q->eof())
        return;
    edtNomeC->setText(q->fieldByName(QStringLiteral("nmDependenteCobertura")).asString());
    ui::PosicionaCbb(cbbParentescoC, q->fieldByName(QStringLiteral("idParentescoCobertura")).asInteger());
    const int dep = q->fieldByName(QStringLiteral("idDependenteVenda")).asInteger();
    const int servico = q->fieldByName(QStringLiteral("idServicoSeguro")).asInteger();
    // The person's entry of the stored service, else the person's first entry.
    int escolhido = 0;
    // A stored dependant of 0 means the holder. If the holder has services 7 and 9 at positions 1
    // and 2 and the record holds 9, position 1 is taken first, then replaced by 2, and the loop
    // stops.
    for (int k = 0; k < m_segurados.size(); ++k) {
        const bool daPessoa = dep == 0 ? m_segurados[k].titular : m_segurados[k].chave == dep && !m_segurados[k].titular;
        if (daPessoa && (escolhido == 0 || m_segurados[k].idServico == servico)) {
            escolhido = k + 1;
            if (m_segurados[k].idServico == servico)
                break;
        }
    }
    // If the insured person is no longer in the list, the combo keeps its current position.
    if (escolhido > 0)
        cbbBeneficiarioResponsavel->setCurrentIndex(escolhido);
    // Setting the index does not fire activated, so the coverages are loaded by hand. This must
    // come before the coverage is positioned, since it empties and refills that combo.
    cbbBeneficiarioResponsavelChange();
    ui::PosicionaCbb(cbbCobertura, q->fieldByName(QStringLiteral("idCobertura")).asInteger());
    edtRGC->setText(q->fieldByName(QStringLiteral("cdRGCobertura")).asString());
    edtCPFC->setText(q->fieldByName(QStringLiteral("cdCPFCobertura")).asString());
    edtTelefonesC->setText(q->fieldByName(QStringLiteral("cdTelefonesCobertura")).asString());
    medtNascimentoC->setText(dataCobertura(q->fieldByName(QStringLiteral("dtNascimentoCobertura")).asDate()));
    // Positioning the coverage does not run cbbCoberturaChange either, so the stored percentage is
    // not replaced by 0 or 100.
    edtPorcentagem->setText(formatos::numeroCurto(q->fieldByName(QStringLiteral("vlPorcentagem")).asFloat(), 2));
    // From here until the form is cleared, btnAddCClick changes this record instead of inserting
    // one.
    idDependenteAlteraCobertura = it->data(0, Qt::UserRole).toInt();
    AlterarC = true;
    btnAddC->setText(QStringLiteral("Alterar"));
}

// Removes the selected beneficiary unless the sale has been attended. That state is read from the
// database at each click, so it also covers a sale attended after the page was opened.
void TPaginaCoberturaVenda::btnRemoveCClick()
{
    if (LeVendaMembros(idVenda).atendida) {
        Local->MSG_OK(QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!"));
        return;
    }
    QTreeWidgetItem *it = lvDependenteC->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o serviço que deseja excluir!"));
        return;
    }
    try {
        TCoberturaVenda(*Local).Exclui(it->data(0, Qt::UserRole).toInt());
    } catch (const std::exception &e) {
        Local->MSG_OK(db::MotivoDoErro(e), true);
    }
    // The list is reloaded after a failure too, so it shows what the database holds.
    MontaDependentesCobertura();
}

// Registers another insured person in three steps: the rules may refuse, the dialog collects the
// person, and TCoberturaVenda records the result. A refusal or a cancelled dialog ends it with the
// lists unchanged.
void TPaginaCoberturaVenda::btnAdicionarAsseguradoClick()
{
    TCoberturaVenda cob(*Local);
    // The number of listed people is part of the check, so the list must be up to date for this
    // sale.
    const QString recusa = cob.RecusaNovoAssegurado(idVenda, LvAssegurado->topLevelItemCount());
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa);
        return;
    }
    TfrmIncluirAssegurado f(window());
    f.idVenda = idVenda;
    if (ExibeModal(&f) != QDialog::Accepted)
        return;
    try {
        cob.RegistraNovoAssegurado(idVenda, f.edtNome->text());
    } catch (const std::exception &e) {
        Local->MSG_OK(db::MotivoDoErro(e), true);
    }
    // Both views depend on who is insured, so they are refreshed together; otherwise the combo
    // could still offer the earlier set of people.
    MontaVendaAssegurado();
    MontaBeneficiarioResponsavel();
}

// Takes the insured status from the selected person. Selection is checked before the attended
// state here, so with no row selected the sale is not read.
void TPaginaCoberturaVenda::btnRemoverAsseguradoClick()
{
    QTreeWidgetItem *it = LvAssegurado->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione a Pessoa que deseja remover o Assegurado!"));
        return;
    }
    if (LeVendaMembros(idVenda).atendida) {
        Local->MSG_OK(QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!"));
        return;
    }
    try {
        // The last argument tells whether the key is a sale id or a dependant id, as the number
        // alone cannot.
        TCoberturaVenda(*Local).RemoveAssegurado(idVenda, it->data(0, Qt::UserRole).toInt(), it->text(0) == QLatin1String("T"));
    } catch (const std::exception &e) {
        Local->MSG_OK(db::MotivoDoErro(e), true);
    }
    MontaVendaAssegurado();
    MontaBeneficiarioResponsavel();
}

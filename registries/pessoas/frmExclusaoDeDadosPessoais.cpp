/*
 * Finds natural persons by name or CPF, lists up to 100 of them and erases the personal data of
 * one after a confirmation. Showing the window, searching and erasing all rebuild the list through
 * MontaListaPessoas, which reads the combo and the text at that moment. Each row carries its
 * idPessoa as item data, and that key is what btnApagarClick hands to TExclusaoDadosPessoais.
 */
#include "registries/pessoas/frmExclusaoDeDadosPessoais.h"
#include "registries/pessoas/ExclusaoDadosPessoais.h"
#include "core/MetadadosTelas.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/BuscaPorChaves.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmExclusaoDeDadosPessoais);

TfrmExclusaoDeDadosPessoais::TfrmExclusaoDeDadosPessoais(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);
    auto *v = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    cmbLocalizaPor = new QComboBox(this);
    cmbLocalizaPor->setObjectName(QStringLiteral("cmbLocalizaPor"));
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("CPF")});
    edtTextoLocaliza = new QLineEdit(this);
    edtTextoLocaliza->setObjectName(QStringLiteral("edtTextoLocaliza"));
    btnLocaliza = new QPushButton(QStringLiteral("Localiza"), this);
    btnLocaliza->setObjectName(QStringLiteral("btnLocaliza"));
    btnApagar = new QPushButton(QStringLiteral("Apagar Dados"), this);
    btnApagar->setObjectName(QStringLiteral("btnApagar"));
    barra->addWidget(new QLabel(QStringLiteral("Localizar por:"), this));
    barra->addWidget(cmbLocalizaPor);
    barra->addWidget(new QLabel(QStringLiteral("Informação a ser pesquisada:"), this));
    barra->addWidget(edtTextoLocaliza, 1);
    barra->addWidget(btnLocaliza);
    barra->addWidget(btnApagar);
    v->addLayout(barra);
    lvPessoas = ui::ListaSomenteLeitura(this, "lvPessoas",
                                        {QStringLiteral("Nome"), QStringLiteral("RG"), QStringLiteral("CPF"),
                                         QStringLiteral("Sexo"), QStringLiteral("Nascimento"), QStringLiteral("Telefone"),
                                         QStringLiteral("Email"), QStringLiteral("Profissão")});
    // Several rows can be highlighted, but btnApagarClick handles one person per click.
    lvPessoas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One width per heading above; a new column needs a new width and a higher loop bound.
    const int larguras[] = {300, 80, 80, 80, 80, 80, 80, 200};
    for (int i = 0; i < 8; ++i)
        lvPessoas->setColumnWidth(i, larguras[i]);
    v->addWidget(lvPessoas, 1);
    resize(900, 500);
    connect(btnLocaliza, &QPushButton::clicked, this, &TfrmExclusaoDeDadosPessoais::BtnLocalizaClick);
    connect(edtTextoLocaliza, &QLineEdit::returnPressed, this, &TfrmExclusaoDeDadosPessoais::BtnLocalizaClick);
    connect(btnApagar, &QPushButton::clicked, this, &TfrmExclusaoDeDadosPessoais::btnApagarClick);
}

// Starts on the name search; while the text is blank this lists the first 100 persons in name
// order.
void TfrmExclusaoDeDadosPessoais::FormShow()
{
    TfrmSimples::FormShow();
    cmbLocalizaPor->setCurrentIndex(0);
    MontaListaPessoas();
}

// Builds one of three queries: by exact CPF, by name, or unfiltered when the name search has no
// text. A CPF search keeps its filter even with blank text.
void TfrmExclusaoDeDadosPessoais::MontaListaPessoas()
{
    db::Query q;
    const QString texto = edtTextoLocaliza->text();
    const bool porCPF = cmbLocalizaPor->currentIndex() == 1;
    // A name searched fetches its keys first (at most the 100 the list shows), then joins and sorts them.
    const bool porNome = !porCPF && !texto.isEmpty();
    QString sql = QStringLiteral(
        "select PF.idPessoa, P.nmPessoa, P.cdTelefones, P.cdFoneSMS, P.dsEmail, PF.cdCPF, PF.cdRG, PF.dtNascimento,"
        " case when PF.flMasculino then 'Masculino' else 'Feminino' end as Sexo, PR.nmProfissao as Profissao");
    // Both starting points expose the person as P, so the joins and the order below serve either
    // one.
    sql += porNome ? QStringLiteral(" from public.fnBuscaPessoaNome(:texto, true, :limite) K(idPessoa)"
                                    " join TbgPessoa P on P.idPessoa = K.idPessoa")
                   : QStringLiteral(" from TbgPessoa P");
    // The inner join leaves out anyone without a TbgPessoaFisica row, while the left joins keep
    // persons whose profession or other details are not filled in.
    sql += QStringLiteral(
        " join TbgPessoaFisica PF on PF.idPessoa = P.idPessoa"
        " left join TbgEstadoCivil E on E.idEstadoCivil = PF.idEstadoCivil"
        " left join TbgProfissao PR on PR.idProfissao = PF.idProfissao"
        " left join TbgCidade C on PF.idCidadeNascimento = C.idCidade"
        " left join TbgReligiao R on R.idReligiao = PF.idReligiao");
    if (porCPF) {
        sql += QStringLiteral(" where PF.cdCPF = :texto");
        // Compared as digits, so "123.456.789-09" is searched as "12345678909".
        q.bind(QStringLiteral("texto"), util::RetornaNumeros(texto));
    } else if (porNome) {
        q.bind(QStringLiteral("texto"), texto);
        db::busca::bindLimite(q, 100);
    }
    // The same 100 is given to bindLimite above; change both together, or a name search stays cut
    // at the smaller number.
    sql += QStringLiteral(" order by P.nmPessoa limit 100");
    q.setSQL(sql);
    q.open();
    // Cleared only after the query has opened, so an exception there leaves the previous rows on
    // screen.
    lvPessoas->clear();
    for (q.first(); !q.eof(); q.next()) {
        // A null birth date shows as an empty cell instead of being converted.
        const db::Field nasc = q.fieldByName(QStringLiteral("dtNascimento"));
        auto *it = new QTreeWidgetItem(lvPessoas, QStringList{
            q.fieldByName(QStringLiteral("nmPessoa")).asString(), q.fieldByName(QStringLiteral("cdRG")).asString(),
            q.fieldByName(QStringLiteral("cdCPF")).asString(), q.fieldByName(QStringLiteral("Sexo")).asString(),
            nasc.isNull() ? QString() : nasc.asDate().toString(QStringLiteral("dd/MM/yyyy")),
            q.fieldByName(QStringLiteral("cdTelefones")).asString(), q.fieldByName(QStringLiteral("dsEmail")).asString(),
            q.fieldByName(QStringLiteral("Profissao")).asString()});
        // Kept on column 0, where btnApagarClick reads it back.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idPessoa")).asInteger());
    }
}

void TfrmExclusaoDeDadosPessoais::BtnLocalizaClick()
{
    Local->MSG_Carregando(QStringLiteral("Buscando Pessoas...\rAguarde..."));
    // The waiting notice has to be closed on both paths, otherwise it would outlive a failed
    // query; the exception still goes on to the caller.
    try {
        MontaListaPessoas();
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
    Local->CarregandoFechar();
}

void TfrmExclusaoDeDadosPessoais::btnApagarClick()
{
    const QList<QTreeWidgetItem *> sel = lvPessoas->selectedItems();
    if (sel.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione na lista a pessoa cujos dados serão apagados."));
        return;
    }
    // The first selected person, in list order.
    QTreeWidgetItem *alvo = sel.first();
    // Qt does not promise selectedItems in list order, so the topmost row is found by index: with
    // rows 7, 2 and 5 selected, row 2 is the target.
    for (QTreeWidgetItem *it : sel)
        if (lvPessoas->indexOfTopLevelItem(it) < lvPessoas->indexOfTopLevelItem(alvo))
            alvo = it;
    const QString nome = alvo->text(0);
    // Any answer other than yes leaves the data untouched.
    if (Local->MSG_SIM_NAO(TExclusaoDadosPessoais::Confirmacao(nome)) != mrYes)
        return;
    QString mensagem;
    // The message is shown for success and failure alike; the second argument of MSG_OK is true
    // only on failure.
    const bool ok = TExclusaoDadosPessoais::ApagarDados(alvo->data(0, Qt::UserRole).toInt(), nome, mensagem);
    Local->MSG_OK(mensagem, !ok);
    // Runs after a failure too. It destroys the items, so neither alvo nor sel may be used past
    // this point.
    MontaListaPessoas();
}

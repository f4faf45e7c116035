/*
 * Builds the parameter form of the counter line as five tabs and moves values between their fields
 * and two stores: the parameter table and, for the folders, the local ini file. CarregaAba fills a
 * tab each time it is shown, so edits not yet saved are replaced when the user leaves the tab and
 * comes back. btnSalvarClick writes the tab showing and then hands over to the parent form. The
 * buttons of the retroactive tab and of the blocked dates write at once and do not wait for it.
 * Both banks share one builder, one loader and one saver, told apart by a flag that picks the
 * field set and the key prefix.
 */
#include "counterline/telas/frmParametrosOndrela.h"

#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/PecasDialogo.h"
#include "counterline/boletos/ParametrosOndrela.h"
#include "counterline/telas/frmEditaParametroOndrela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmParametrosOndrela);

using namespace ondrela;

namespace {

// Tab indexes, in the order of the addTab calls of the constructor. CarregaAba and btnSalvarClick
// switch on them, so a tab added or moved there must be moved here too. The two banks are not
// neighbours: Bradesco is 2 and Itaú is 4, with the folders between them.
enum { kRetroativo = 0, kLimites, kAbaBradesco, kArquivos, kAbaItau };

// Both banks use the same field names, so the prefix is what keeps their records apart: "Carteira"
// becomes "TAVORONEGOCIO ITAU - Carteira" here and "ONDRELA - Carteira" below. The name is decoded
// as UTF-8 because some carry accents, such as "Cód. Agência". Changing a prefix would leave the
// values already stored out of reach.
QString ItauChave(const char *c) { return QStringLiteral("TAVORONEGOCIO ITAU - ") + QString::fromUtf8(c); }
QString BradescoChave(const char *c) { return QStringLiteral("ONDRELA - ") + QString::fromUtf8(c); }

// The label belongs to pai, which deletes it. Word wrap lets the long notes fold beside the
// buttons instead of forcing the window wider.
QLabel *notaVermelha(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("color: red;"));
    l->setWordWrap(true);
    return l;
}

// Turns a plain date into the start of that day, the form in which both the expiry of a branch
// limit and a blocked date are handed to SalvaParametro.
QDateTime meiaNoite(const QDate &d) { return QDateTime(d, QTime(0, 0)); }

} // namespace

TfrmParametrosOndrela::TfrmParametrosOndrela(QWidget *parent) : TfrmParametrosPai(parent)
{
    setObjectName(QStringLiteral("frmParametrosOndrela"));
    setWindowTitle(QStringLiteral("Parâmetros da Tavoro Negócios"));
    // The pages must be added in the order of the enum above; each builder also creates the fields
    // that CarregaAba later fills.
    PGC->addTab(abaRetroativo(), QStringLiteral("Lançamento Retroativo"));
    PGC->addTab(abaLimites(), QStringLiteral("Limites de Geração de Boleto"));
    PGC->addTab(abaCedente(false), QStringLiteral("Geração de Boletos - Bradesco"));
    PGC->addTab(abaArquivos(), QStringLiteral("Arquivos"));
    PGC->addTab(abaCedente(true), QStringLiteral("Geração de Boletos - Itaú"));
    // Connected after the pages are in: the first page added to an empty tab widget makes it
    // current and emits currentChanged, which would query the database while the form is still
    // being built.
    connect(PGC, &QTabWidget::currentChanged, this, [this](int aba) { ExecutaAcao([this, aba] { CarregaAba(aba); }); });
    resize(820, 600);
    AplicaMetadados(this);
}

// The three buttons of this tab write straight to the parameters, which is what the red notes tell
// the user; btnSalvarClick has nothing to write for it.
QWidget *TfrmParametrosOndrela::abaRetroativo()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Limite padrão:"), w));
    edtLimitePadrao = Nomeado<TIntegerEdt>(w, "edtLimitePadrao");
    h->addWidget(edtLimitePadrao);
    btnDefinir = Nomeado<QPushButton>(w, "btnDefinir", QStringLiteral("Definir"));
    h->addWidget(btnDefinir);
    h->addWidget(notaVermelha(w, QStringLiteral("OBS: Esta alteração sempre será salva mesmo sem clicar no botão Gravar")), 1);
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("Limite em cada Filial"), w));
    lvFiliais = Nomeado<QTreeWidget>(w, "lvFiliais");
    // The list is flat, so the space for expand arrows is dropped. Column 0 takes the spare width
    // because it holds the branch name.
    lvFiliais->setRootIsDecorated(false);
    lvFiliais->setHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Limite (dias)"), QStringLiteral("Vencimento *")});
    lvFiliais->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    v->addWidget(lvFiliais, 1);
    auto *b = new QHBoxLayout;
    btnAlterar = Nomeado<QPushButton>(w, "btnAlterar", QStringLiteral("Alterar"));
    btnAlterarTodas = Nomeado<QPushButton>(w, "btnAlterarTodas", QStringLiteral("Alterar Todas"));
    b->addWidget(btnAlterar);
    b->addWidget(btnAlterarTodas);
    b->addWidget(notaVermelha(w, QStringLiteral("OBS: Estas alterações sempre serão salvas mesmo sem clicar no botão Gravar")), 1);
    v->addLayout(b);
    v->addWidget(new QLabel(QStringLiteral("(*) Após o vencimento, o limite definido para a unidade volta a ter o valor padrão."), w));
    connect(btnDefinir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnDefinirClick(); }); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAlterarClick(); }); });
    connect(btnAlterarTodas, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAlterarTodasClick(); }); });
    return w;
}

// Mixes two ways of saving: the values, times and weekdays wait for btnSalvarClick, while Incluir
// and Excluir change the list of blocked dates at once.
QWidget *TfrmParametrosOndrela::abaLimites()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    auto *f = new QFormLayout;
    edtValorMinimo = Nomeado<TFloatEdt>(w, "edtValorMinimo");
    edtValorMaximo = Nomeado<TFloatEdt>(w, "edtValorMaximo");
    edtHoraLimite = Nomeado<QLineEdit>(w, "edtHoraLimite");
    // The mask asks for digits but does not limit them to a real time: 29:75 can be typed. That is
    // why salvaLimites checks both time fields before it writes.
    edtHoraLimite->setInputMask(QStringLiteral("99:99;_"));
    edtHoraLimite->setToolTip(QStringLiteral("OBS: Digite no formato de 24 horas. Ex: 4:00 da tarde fica 16:00"));
    edtHoraImpressao = Nomeado<QLineEdit>(w, "edtHoraImpressao");
    edtHoraImpressao->setInputMask(QStringLiteral("99:99;_"));
    f->addRow(QStringLiteral("Valor Mínimo:"), edtValorMinimo);
    f->addRow(QStringLiteral("Valor Máximo:"), edtValorMaximo);
    f->addRow(QStringLiteral("Horário limite para geração de boleto:"), edtHoraLimite);
    f->addRow(QString(), new QLabel(QStringLiteral("OBS: Digite no formato de 24 horas. Ex: 4:00 da tarde fica 16:00"), w));
    f->addRow(QStringLiteral("Horário para impressão de boleto"), edtHoraImpressao);
    v->addLayout(f);
    auto *gd = new QGroupBox(QStringLiteral("Dias da semana quando é bloqueada a geração de Remessa das Unidades:"), w);
    auto *hd = new QHBoxLayout(gd);
    const char *nomes[7] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    // The index d is also the day number given to ChaveBloqueioDia on loading and saving, so a
    // change in the order of the names would tie the boxes to the parameters of other days.
    for (int d = 0; d < 7; ++d) {
        chkDia[d] = new QCheckBox(QString::fromUtf8(nomes[d]), gd);
        chkDia[d]->setObjectName(QStringLiteral("chkDia%1").arg(d));
        hd->addWidget(chkDia[d]);
    }
    v->addWidget(gd);
    auto *gt = new QGroupBox(QStringLiteral("Datas específicas quando é bloqueada a geração de Remessa das Unidades:"), w);
    auto *vt = new QVBoxLayout(gt);
    auto *ht = new QHBoxLayout;
    edtData = Nomeado<QLineEdit>(gt, "edtData");
    // The mask fixes the shape only; 31/02/2024 still fits it and is refused by the date parsing
    // in btnIncluirClick. Both must keep the day/month/year order.
    edtData->setInputMask(QStringLiteral("99/99/9999;_"));
    edtDescricao = Nomeado<QLineEdit>(gt, "edtDescricao");
    edtDescricao->setMaxLength(200);
    btnIncluir = Nomeado<QPushButton>(gt, "btnIncluir", QStringLiteral("Incluir"));
    btnExcluir = Nomeado<QPushButton>(gt, "btnExcluir", QStringLiteral("Excluir"));
    ht->addWidget(new QLabel(QStringLiteral("Data"), gt));
    ht->addWidget(edtData);
    ht->addWidget(new QLabel(QStringLiteral("Descrição"), gt));
    ht->addWidget(edtDescricao, 1);
    ht->addWidget(btnIncluir);
    ht->addWidget(btnExcluir);
    vt->addLayout(ht);
    lvDatas = Nomeado<QTreeWidget>(gt, "lvDatas");
    lvDatas->setRootIsDecorated(false);
    lvDatas->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Descrição")});
    vt->addWidget(lvDatas, 1);
    v->addWidget(gt, 1);
    connect(btnIncluir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnIncluirClick(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExcluirClick(); }); });
    return w;
}

// Creates the fields of one bank and stores them in its own struct. Of the two bank-specific
// fields, the one belonging to the other bank stays null, so code using the struct has to branch
// on the same flag first. Object names repeat on both tabs, so a search by name must start from
// the page and not from the form.
QWidget *TfrmParametrosOndrela::abaCedente(bool ehItau)
{
    // A reference, not a copy: the widgets created below have to land in the member that
    // carregaCedente and salvaCedente use.
    CamposCedenteOndrela &c = ehItau ? itau : bradesco;
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    auto *titulo = new QLabel(ehItau ? QStringLiteral("Parâmetros para geração de boletos Itaú da Tavoro Negócios")
                                     : QStringLiteral("Parâmetros para geração de boletos da Ondrela"), w);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(titulo);
    auto *f = new QFormLayout;
    // A max of 0 sets no length here. The masked fields rely on that, since their mask already
    // fixes the length.
    auto novo = [w](const char *nome, int max = 0) {
        auto *e = Nomeado<QLineEdit>(w, nome);
        if (max > 0)
            e->setMaxLength(max);
        return e;
    };
    if (ehItau) {
        c.edtLocalPagamento = novo("edtLocalPagamento", 80);
        f->addRow(QStringLiteral("Local de Pagamento:"), c.edtLocalPagamento);
    } else {
        c.edtCodEmpresa = novo("edtCodEmpresa", 20);
        // Takes up to 20 digits and also an empty field, which salvaCedente turns into 0. The
        // validator is a child of the field and is deleted with it.
        c.edtCodEmpresa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,20}")), c.edtCodEmpresa));
        f->addRow(QStringLiteral("Código da empresa:"), c.edtCodEmpresa);
    }
    c.edtNome = novo("edtNome", 50);
    c.edtCNPJ = novo("edtCNPJ");
    c.edtCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    c.edtEndereco = novo("edtEndereco", 50);
    c.edtAgencia = novo("edtAgencia");
    // Agency and account have a different shape in each bank. In the Bradesco account the final N
    // accepts a letter or a digit, so 1234567-P fits; the Itaú mask takes five digits, a dash and
    // one more digit.
    c.edtAgencia->setInputMask(ehItau ? QStringLiteral("9999;_") : QStringLiteral("999-9;_"));
    c.edtConta = novo("edtConta");
    c.edtConta->setInputMask(ehItau ? QStringLiteral("99999-9;_") : QStringLiteral("9999999-N;_"));
    c.edtCarteira = novo("edtCarteira", ehItau ? 3 : 2);
    // Both combos stay empty here; carregaCedente fills them, as their items differ by bank.
    c.cbbEspecie = Nomeado<QComboBox>(w, "cbbEspecie");
    c.cbbAceite = Nomeado<QComboBox>(w, "cbbAceite");
    f->addRow(QStringLiteral("Nome do Beneficiário:"), c.edtNome);
    f->addRow(QStringLiteral("CNPJ do Beneficiário:"), c.edtCNPJ);
    f->addRow(QStringLiteral("Endereço do Beneficiário (Rua, nº, bairro, cidade, UF, CEP)"), c.edtEndereco);
    f->addRow(QStringLiteral("Agência:"), c.edtAgencia);
    f->addRow(QStringLiteral("Conta:"), c.edtConta);
    f->addRow(QStringLiteral("Carteira:"), c.edtCarteira);
    f->addRow(QStringLiteral("Espécie Doc."), c.cbbEspecie);
    f->addRow(QStringLiteral("Aceite:"), c.cbbAceite);
    v->addLayout(f);
    auto *g = new QGroupBox(QStringLiteral("Instruções (texto de responsabilidade do beneficiário):"), w);
    auto *vi = new QVBoxLayout(g);
    for (int i = 0; i < 6; ++i) {
        c.edtInstrucoes[i] = Nomeado<QLineEdit>(g, "edtInstrucoes");
        // Replaces the shared name given one line above with a numbered one. The number starts at
        // 1, as in the keys Instrucoes1 to Instrucoes6, while the array starts at 0.
        c.edtInstrucoes[i]->setObjectName(QStringLiteral("edtInstrucoes%1").arg(i + 1));
        c.edtInstrucoes[i]->setMaxLength(70);
        vi->addWidget(c.edtInstrucoes[i]);
    }
    v->addWidget(g);
    v->addStretch(1);
    return w;
}

QWidget *TfrmParametrosOndrela::abaArquivos()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    // Builds one folder row, a title above a field with its browse button, and returns the field
    // so that the loop below can store it in the right member.
    auto linha = [this, w](QGroupBox *g, QVBoxLayout *gv, const QString &titulo, const QString &dica, const char *nome,
                           const QString &legenda) {
        gv->addWidget(new QLabel(titulo + QStringLiteral(" - ") + dica, g));
        auto *h = new QHBoxLayout;
        auto *e = Nomeado<QLineEdit>(g, nome);
        auto *b = new QPushButton(QStringLiteral("..."), g);
        // Derives the button's name from the field's by dropping its first three letters:
        // edtRemessaItau gives btnRemessaItau. A field name without that three-letter start would
        // give a wrong button name.
        b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(nome).mid(3));
        h->addWidget(e, 1);
        h->addWidget(b);
        gv->addLayout(h);
        // The field pointer and the caption are captured by value because the click comes long
        // after this helper has returned. The dialog is given the current text, and the field
        // changes only when SelectDirectory returns true; the ini file is written later by
        // btnSalvarClick.
        connect(b, &QPushButton::clicked, this, [e, legenda] {
            QString pasta = e->text();
            if (TGeral::SelectDirectory(legenda, QString(), pasta))
                e->setText(pasta);
        });
        (void)w;
        return e;
    };
    // Bradesco comes first, so its group stands on top. The fields go to separate members because
    // the ini file has a section for each bank.
    for (bool ehItau : {false, true}) {
        auto *g = new QGroupBox(ehItau ? QStringLiteral("ITAÚ") : QStringLiteral("BRADESCO"), w);
        auto *gv = new QVBoxLayout(g);
        QLineEdit *rem = linha(g, gv, QStringLiteral("Arquivos de Remessa"), QStringLiteral("Local para salvamento dos arquivos"),
                               ehItau ? "edtRemessaItau" : "edtRemessaBradesco", QStringLiteral("Pasta dos Arquivos de Remessa"));
        QLineEdit *ret = linha(g, gv, QStringLiteral("Arquivos de Retorno"), QStringLiteral("Local para procurar os arquivos"),
                               ehItau ? "edtRetornoItau" : "edtRetornoBradesco", QStringLiteral("Pasta dos Arquivos de Retorno"));
        (ehItau ? edtRemessaItau : edtRemessaBradesco) = rem;
        (ehItau ? edtRetornoItau : edtRetornoBradesco) = ret;
        v->addWidget(g);
    }
    v->addStretch(1);
    return w;
}

void TfrmParametrosOndrela::FormShow()
{
    TfrmParametrosPai::FormShow();
    // setCurrentIndex emits currentChanged only if the index really changes. When tab 0 is already
    // current nothing would be loaded, hence the direct call that follows.
    PGC->setCurrentIndex(0);
    CarregaAba(0);
}

// Reads from the store on each call and overwrites what the fields hold. It also serves as the
// refresh after the branch limits are changed. An index outside the enum does nothing.
void TfrmParametrosOndrela::CarregaAba(int aba)
{
    switch (aba) {
    case kRetroativo: {
        edtLimitePadrao->setValor(LeParametro(kLimitePadrao, QVariant(), 0, tpInteger).toInt());
        lvFiliais->clear();
        db::Query q;
        // In these records vlInteger holds the branch id, vlTexto the days and vlData the expiry.
        // The inner join lists only branches that have a record of their own, so a branch without
        // one does not appear.
        q.setSQL(QStringLiteral("select F.idFilial, trim(F.nmFilial) as nmFilial, P.vlTexto, P.vlData from cntParametro P"
                                " join tbgFilial F on F.idFilial = P.vlInteger where P.nmParametro = :nm order by F.nmFilial"));
        q.bind(QStringLiteral("nm"), kLimiteFilial);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const db::Field dias = q.fieldByName(QStringLiteral("vlTexto"));
            const db::Field venc = q.fieldByName(QStringLiteral("vlData"));
            // A null limit is shown as 0 and a null expiry as a blank, so the row is still built
            // when either is missing.
            auto *it = new QTreeWidgetItem(lvFiliais, {q.fieldByName(QStringLiteral("nmFilial")).asString(),
                                                       dias.isNull() ? QStringLiteral("0") : dias.asString(),
                                                       venc.isNull() ? QStringLiteral(" ")
                                                                     : venc.asDate().toString(QStringLiteral("dd/MM/yyyy"))});
            // The branch id travels hidden in column 0, since the visible text is only the name;
            // btnAlterarClick reads it back from the same role.
            it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idFilial")).asInteger());
        }
        break;
    }
    case kLimites: {
        edtValorMinimo->setValor(LeParametro(kValorMinimo, QVariant(), 0.0, tpFloat).toDouble());
        edtValorMaximo->setValor(LeParametro(kValorMaximo, QVariant(), 0.0, tpFloat).toDouble());
        edtHoraLimite->setText(LeParametro(kBloqueioHora, QVariant(), QString(), tpString).toString());
        // The print time is read from the Itaú key, the same one that salvaLimites writes; the two
        // must stay paired or a saved time would not show again.
        edtHoraImpressao->setText(LeParametro(kLiberaItau, QVariant(), QString(), tpString).toString());
        for (int d = 0; d < 7; ++d)
            chkDia[d]->setChecked(LeParametro(ChaveBloqueioDia(d), QVariant(), false, tpBoolean).toBool());
        carregaDatas();
        break;
    }
    case kAbaBradesco: carregaCedente(false); break;
    case kAbaItau: carregaCedente(true); break;
    case kArquivos: {
        // Without a configuration object the four folder fields are shown empty, and
        // btnSalvarClick then writes none of them.
        TIniFile *ini = Local->Configuracao();
        auto le = [ini](const QString &s, const QString &k) { return ini ? ini->ReadString(s, k) : QString(); };
        edtRemessaBradesco->setText(le(kSecaoBradesco, kPastaRemessaBradesco));
        edtRetornoBradesco->setText(le(kSecaoBradesco, kPastaRetornoBradesco));
        edtRemessaItau->setText(le(kSecaoItau, kPastaRemessaItau));
        edtRetornoItau->setText(le(kSecaoItau, kPastaRetornoItau));
        break;
    }
    }
}

void TfrmParametrosOndrela::carregaDatas()
{
    // Emptied first because this also runs after each inclusion and would otherwise list every
    // date twice. The query orders by vlData, so a new date appears in its place by date.
    // btnExcluirClick parses the text of column 0 back into a date, so its format here must match
    // the one used there.
    lvDatas->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select vlData, vlTexto from cntParametro where nmParametro = :nm order by vlData"));
    q.bind(QStringLiteral("nm"), kBloqueioData);
    q.open();
    for (q.first(); !q.eof(); q.next())
        new QTreeWidgetItem(lvDatas, {q.fieldByName(QStringLiteral("vlData")).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                                      q.fieldByName(QStringLiteral("vlTexto")).asString()});
}

// Fills the combos before choosing their current items, and empties them first because this runs
// each time the tab is shown. The keys must match the ones salvaCedente writes.
void TfrmParametrosOndrela::carregaCedente(bool ehItau)
{
    CamposCedenteOndrela &c = ehItau ? itau : bradesco;
    auto chave = [ehItau](const char *k) { return ehItau ? ItauChave(k) : BradescoChave(k); };
    auto texto = [&](const char *k) { return LeParametro(chave(k), QVariant(), QString(), tpString).toString().trimmed(); };
    const QVector<Especie> &lista = ehItau ? EspeciesItau() : EspeciesBradesco();
    c.cbbEspecie->clear();
    for (const Especie &e : lista)
        c.cbbEspecie->addItem(e.texto, e.codigo);
    c.cbbAceite->clear();
    c.cbbAceite->addItems(ehItau ? QStringList{QStringLiteral("N"), QStringLiteral("A")}
                                 : QStringList{QStringLiteral("Sem"), QStringLiteral("Com")});
    c.cbbEspecie->setCurrentIndex(0);   // first use: the first species
    // Each bank has one field the other lacks, and that pointer is null. The company code is read
    // as a float and rounded to an integer so that it shows plain digits: 1234567 would otherwise
    // be printed as 1.23457e+06.
    if (ehItau)
        c.edtLocalPagamento->setText(texto("Local de Pagamento"));
    else
        c.edtCodEmpresa->setText(QString::number(qRound64(LeParametro(chave("Cód. Empresa"), QVariant(), 0.0, tpFloat).toDouble())));
    c.edtNome->setText(texto("Cedente"));
    c.edtCNPJ->setText(texto("CNPJ do Cedente"));
    c.edtEndereco->setText(texto("Endereço Cedente"));
    c.edtAgencia->setText(texto("Cód. Agência"));
    c.edtConta->setText(texto("Conta do Cedente"));
    c.edtCarteira->setText(texto("Carteira"));
    // The stored text and the stored number both go into the lookup. The result is used directly
    // as a combo index, which works because the combo was filled from the same list in the same
    // order. A negative result keeps the first species chosen above.
    const int i = EspecieCarregada(lista, texto("Espécie Doc."),
                                   qRound(LeParametro(chave("Num. Espécie Doc."), QVariant(), 0.0, tpFloat).toDouble()));
    if (i >= 0)
        c.cbbEspecie->setCurrentIndex(i);
    // A text that is not among the items gives -1 and falls back to the first one. On the Bradesco
    // tab "Com" gives index 1, while an empty parameter ends at "Sem".
    const int aceite = c.cbbAceite->findText(texto("Aceite"));
    c.cbbAceite->setCurrentIndex(aceite >= 0 ? aceite : 0);
    // The key is numbered from 1. The temporary byte array behind constData lives until the whole
    // statement ends, so the pointer is still valid inside texto.
    for (int n = 0; n < 6; ++n)
        c.edtInstrucoes[n]->setText(texto(QStringLiteral("Instrucoes%1").arg(n + 1).toLatin1().constData()));
}

// Saves by the index of the tab showing; values changed on other tabs are not written. The return
// inside the action leaves it before the parent's btnSalvarClick, so a refused limit does not go
// on as a completed save.
void TfrmParametrosOndrela::btnSalvarClick()
{
    ExecutaAcao([this] {
        switch (PGC->currentIndex()) {
        // Nothing to write, as the buttons of this tab have already done it; the parent's handler
        // still runs.
        case kRetroativo: break;
        case kLimites:
            if (!salvaLimites())
                return;
            break;
        case kAbaBradesco: salvaCedente(false); break;
        case kAbaItau: salvaCedente(true); break;
        case kArquivos: {
            TIniFile *ini = Local->Configuracao();
            if (ini) {
                ini->WriteString(kSecaoBradesco, kPastaRemessaBradesco, edtRemessaBradesco->text().trimmed());
                ini->WriteString(kSecaoBradesco, kPastaRetornoBradesco, edtRetornoBradesco->text().trimmed());
                ini->WriteString(kSecaoItau, kPastaRemessaItau, edtRemessaItau->text().trimmed());
                ini->WriteString(kSecaoItau, kPastaRetornoItau, edtRetornoItau->text().trimmed());
            }
            break;
        }
        }
        TfrmParametrosPai::btnSalvarClick();
    });
}

// Checks every field before the first write, so a refused value leaves all the stored limits as
// they were. Returns false after telling the user and moving the focus to the field at fault. Zero
// is accepted for both amounts.
bool TfrmParametrosOndrela::salvaLimites()
{
    if (edtValorMinimo->Valor() < 0) {
        Local->MSG_OK(QStringLiteral("O valor mínimo não pode ser menor que zero."), true);
        edtValorMinimo->setFocus();
        return false;
    }
    if (edtValorMaximo->Valor() < 0) {
        Local->MSG_OK(QStringLiteral("O valor máximo não pode ser menor que zero."), true);
        edtValorMaximo->setFocus();
        return false;
    }
    // Both times pass through the same test, and the first one refused stops the loop, so the user
    // gets one message at a time.
    for (QLineEdit *e : {edtHoraLimite, edtHoraImpressao})
        if (!HoraValidaOuVazia(e->text())) {
            Local->MSG_OK(QStringLiteral("O horário digitado é inválido!"), true);
            e->setFocus();
            return false;
        }
    // The namespace is spelled out so that the call goes to its function and not to a member of
    // the form with the same name.
    ondrela::GravaParametro(kValorMinimo, QString(), QVariant(), edtValorMinimo->Valor(), tpFloat);
    ondrela::GravaParametro(kValorMaximo, QString(), QVariant(), edtValorMaximo->Valor(), tpFloat);
    ondrela::GravaParametro(kBloqueioHora, QString(), QVariant(), HoraParaGravar(edtHoraLimite->text()), tpString);
    // The one print-delay field is the Itaú key; the Bradesco key keeps its value for printing.
    ondrela::GravaParametro(kLiberaItau, QString(), QVariant(), HoraParaGravar(edtHoraImpressao->text()), tpString);
    // Unchecked days are written too, as false; skipping them would leave a day blocked after its
    // box is cleared.
    for (int d = 0; d < 7; ++d)
        ondrela::GravaParametro(ChaveBloqueioDia(d), QString(), QVariant(), chkDia[d]->isChecked(), tpBoolean);
    return true;
}

// Writes the fields of one bank under the keys carregaCedente reads. A field added to one of them
// needs its twin in the other, with the same key and type.
void TfrmParametrosOndrela::salvaCedente(bool ehItau)
{
    CamposCedenteOndrela &c = ehItau ? itau : bradesco;
    auto chave = [ehItau](const char *k) { return ehItau ? ItauChave(k) : BradescoChave(k); };
    // A masked field left blank holds only its literals: stored empty.
    auto grava = [&](const char *k, const QString &v) {
        // A value counts as filled if it has at least one letter or digit. A blank CNPJ field
        // returns "../-" and is stored empty, while a filled one keeps its dots, slash and dash.
        // The rule covers the unmasked fields as well: an instruction made only of dashes is
        // stored empty.
        bool temConteudo = false;
        for (QChar ch : v)
            temConteudo = temConteudo || ch.isLetterOrNumber();
        ondrela::GravaParametro(chave(k), QString(), QVariant(), temConteudo ? v.trimmed() : QString(), tpString);
    };
    // The company code goes as a number, outside grava. An empty field converts to 0, which is
    // then what the tab shows when it is loaded again.
    if (ehItau)
        grava("Local de Pagamento", c.edtLocalPagamento->text());
    else
        ondrela::GravaParametro(chave("Cód. Empresa"), QString(), QVariant(), c.edtCodEmpresa->text().trimmed().toDouble(), tpFloat);
    grava("Cedente", c.edtNome->text());
    grava("CNPJ do Cedente", c.edtCNPJ->text());
    grava("Endereço Cedente", c.edtEndereco->text());
    grava("Cód. Agência", c.edtAgencia->text());
    grava("Conta do Cedente", c.edtConta->text());
    grava("Carteira", c.edtCarteira->text());
    // The species is stored twice, as its short text and as the number kept in the item's data,
    // because the loader consults both. With no item chosen, the stored pair is left alone.
    if (c.cbbEspecie->currentIndex() >= 0) {
        grava("Espécie Doc.", SiglaDaEspecie(c.cbbEspecie->currentText()));
        ondrela::GravaParametro(chave("Num. Espécie Doc."), QString(), QVariant(), c.cbbEspecie->currentData().toDouble(), tpFloat);
    }
    grava("Aceite", c.cbbAceite->currentText());
    // All six lines are written even when blank, so an instruction the user erased is also erased
    // from the parameters.
    for (int n = 0; n < 6; ++n)
        grava(QStringLiteral("Instrucoes%1").arg(n + 1).toLatin1().constData(), c.edtInstrucoes[n]->text());
}

// Stores the default limit alone. The branches' own records are not touched; btnAlterarTodasClick
// is the one that spreads this value.
void TfrmParametrosOndrela::btnDefinirClick()
{
    ondrela::SalvaParametro(kLimitePadrao, QString(), QVariant(), QVariant(), edtLimitePadrao->Valor(), QVariant(), false, QVariant());
    Local->MSG_OK(QStringLiteral("Limite padrão alterado com sucesso!"));
}

void TfrmParametrosOndrela::btnAlterarClick()
{
    // A row has to be selected, because the branch id comes from it.
    QTreeWidgetItem *it = lvFiliais->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione uma Filial para definir o seu limite."));
        return;
    }
    TfrmEditaParametroOndrela dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The days go as text, the branch id as an integer and the expiry as a date, matching the
    // columns CarregaAba reads. The dialog is a local object, so its fields can still be read
    // after exec has returned.
    ondrela::SalvaParametro(kLimiteFilial, QString(), QString::number(dlg.edtLimite->Valor()), QVariant(),
                   it->data(0, Qt::UserRole).toInt(), meiaNoite(dlg.Vencimento), false, QVariant());
    // The reload clears the tree and deletes its items, so the row pointer must not be used past
    // this point.
    CarregaAba(kRetroativo);
}

// Asks twice: the first question can give up, the second chooses the reach. The limit applied is
// the one in the field at that moment, whether or not Definir was clicked.
void TfrmParametrosOndrela::btnAlterarTodasClick()
{
    if (Local->MSG_OK_CANCELAR(QStringLiteral("Deseja alterar o limite de lançamento de TODAS as Filiais para o padrão?"))
        != mrOk)
        return;
    // Only an answer of yes changes all branches; any other result is taken as the narrower
    // choice, the branches not yet altered.
    const int r = Local->MSG_SIM_NAO(QStringLiteral("Clique em 'SIM' para alterar TODAS.\n"
                                                    "Clique em 'NÃO' para alterar somente as que não foram alteradas."));
    // The error is caught here so that the list is read again afterwards in either case and shows
    // what is really stored.
    try {
        AlteraLimiteDasFiliais(r == mrYes, edtLimitePadrao->Valor());
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
    CarregaAba(kRetroativo);
}

void TfrmParametrosOndrela::btnIncluirClick()
{
    // An incomplete or impossible date, such as 31/02/2024, gives an invalid QDate and stops here
    // with nothing written.
    const QDate d = QDate::fromString(edtData->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        Local->MSG_OK(QStringLiteral("A data digitada é inválida!"), true);
        edtData->setFocus();
        return;
    }
    if (edtDescricao->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Digite uma descrição para a data a ser inserida."), true);
        edtDescricao->setFocus();
        return;
    }
    // The blocked dates share one parameter name. The typed date goes along as text in the second
    // argument, which the other SalvaParametro calls leave empty, and again as a real date, the
    // value the list is sorted and shown by.
    ondrela::SalvaParametro(kBloqueioData, edtData->text(), edtDescricao->text().trimmed(), QVariant(), QVariant(), meiaNoite(d), false,
                   QVariant());
    carregaDatas();
}

void TfrmParametrosOndrela::btnExcluirClick()
{
    QTreeWidgetItem *it = lvDatas->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione um item na lista para excluir."), true);
        return;
    }
    // The record is found by the date shown in column 0, parsed with the format carregaDatas
    // wrote. The row is removed after this call, so if it throws the date stays on screen;
    // deleting the item also takes it out of the tree, with no need to read the list again.
    ExcluiDataBloqueada(QDate::fromString(it->text(0), QStringLiteral("dd/MM/yyyy")));
    delete it;
}

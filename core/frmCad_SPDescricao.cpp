// The described registration screen: what TfrmCad_SP does with a screen's table, fields, grid
// columns and searches when the screen declares them instead of writing the nine operations.
#include "core/frmCad_SP.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/db/SqlText.h"
#include "core/ui/Listas.h"
#include "core/ui/TamanhoDaColuna.h"
#include "core/Seletor.h"
#include "core/ui/DataEdt.h"
#include "core/ui/EscolhaCadastro.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/util/Dinheiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QValidator>
#include <stdexcept>

namespace {

// Refuses any edit that would make the text longer than the column takes: typing past the end and
// pasting a longer text are both refused whole, never cut.
class LimiteDoTexto : public QValidator {
public:
    LimiteDoTexto(int limite, QObject *parent) : QValidator(parent), m_limite(limite) {}
    State validate(QString &texto, int &) const override
    {
        // The limit itself is allowed: with a limit of 5, "abcde" is accepted and "abcdef" is
        // refused.
        return texto.size() > m_limite ? Invalid : Acceptable;
    }

private:
    int m_limite;
};

// Gives the text exactly as typed; trimming and digit filtering belong to ValorDoCampo. A control
// of another kind gives an empty string.
QString textoDoCampo(const CampoCadastro &c)
{
    if (auto *e = qobject_cast<QLineEdit *>(c.controle))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(c.controle))
        return m->toPlainText();
    return QString();
}

} // namespace

void TfrmCad_SP::DescreveTabela(const QString &tabela, const QString &chave, const QString &procInclui,
                                const QString &procAltera, const QString &procExclui)
{
    DefineTabela(tabela, chave);
    // A key that is not empty is what makes Descrito() true and so turns on the default query,
    // parameters and field loading below.
    ChaveDescrita = chave;
    SPI.setProcName(procInclui);
    SPU.setProcName(procAltera);
    SPD.setProcName(procExclui);
}

void TfrmCad_SP::DescreveTabela(const QString &tabela, const QString &chave)
{
    // Only the first letter changes: table "Clientes" gives SPIclientes, SPUclientes and
    // SPDclientes.
    const QString nome = tabela.left(1).toLower() + tabela.mid(1);
    DescreveTabela(tabela, chave, QStringLiteral("SPI") + nome, QStringLiteral("SPU") + nome, QStringLiteral("SPD") + nome);
}

QFormLayout *TfrmCad_SP::FormularioDados()
{
    // Created on demand, because PaginaDosCampos is virtual and a descendant's page is not
    // reachable from the base constructor. The page must not have another layout already, since a
    // QWidget holds only one.
    if (!FormDados)
        FormDados = new QFormLayout(PaginaDosCampos());
    return FormDados;
}

// Records a field and places its control on the form. The returned reference points into Campos,
// so finish setting the field before declaring the next one: appending may move the list's
// elements.
CampoCadastro &TfrmCad_SP::NovoCampo(TipoCampo tipo, const QString &coluna, const QString &rotulo,
                                     const QString &parametro, QWidget *controle, QWidget *botao)
{
    CampoCadastro c;
    c.tipo = tipo;
    c.coluna = coluna;
    c.rotulo = rotulo;
    // "=" stands for the column's own name, while an empty string is kept and makes
    // DeclaraParametros leave the field out.
    c.parametro = parametro == QLatin1String("=") ? coluna : parametro;
    c.controle = controle;
    controle->setObjectName(coluna);
    if (tipo == TipoCampo::Sistema) {
        controle->setVisible(false);   // read and written, never shown
    } else if (tipo == TipoCampo::Marca) {
        // A check box carries its caption itself, so its row gets no separate label.
        FormularioDados()->addRow(controle);
    } else if (botao) {
        auto *linha = new QHBoxLayout;
        linha->addWidget(controle, 1);
        linha->addWidget(botao);
        FormularioDados()->addRow(rotulo, linha);
    } else {
        FormularioDados()->addRow(rotulo, controle);
    }
    Campos.append(c);
    return Campos.last();
}

QLineEdit *TfrmCad_SP::CampoTexto(const QString &coluna, const QString &rotulo, const QString &parametro)
{
    auto *e = new QLineEdit(tbsDados);
    NovoCampo(TipoCampo::Texto, coluna, rotulo, parametro, e);
    // Capitals as typed, when the field asks for them.
    connect(e, &QLineEdit::textEdited, this, [this, e](const QString &t) {
        // The field is looked up at each edit because maiusculas can be switched on after
        // CampoTexto has returned. setText does not emit textEdited, so the correction does not
        // call this handler again.
        for (const CampoCadastro &c : std::as_const(Campos))
            if (c.controle == e && c.maiusculas && t != t.toUpper()) {
                // setText moves the cursor to the end; putting it back lets the user go on typing
                // in the middle of a word.
                const int p = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(p);
            }
    });
    return e;
}

QPlainTextEdit *TfrmCad_SP::CampoMemo(const QString &coluna, const QString &rotulo, const QString &parametro)
{
    auto *m = new QPlainTextEdit(tbsDados);
    NovoCampo(TipoCampo::Memo, coluna, rotulo, parametro, m);
    return m;
}

QSpinBox *TfrmCad_SP::CampoInteiro(const QString &coluna, const QString &rotulo, const QString &parametro)
{
    auto *s = new QSpinBox(tbsDados);
    // QSpinBox clamps to its range, so a column holding -1 would load as 0; CampoNumero suits such
    // values better.
    s->setRange(0, 999999);
    NovoCampo(TipoCampo::Inteiro, coluna, rotulo, parametro, s);
    return s;
}

QCheckBox *TfrmCad_SP::CampoMarca(const QString &coluna, const QString &rotulo, const QString &parametro)
{
    auto *k = new QCheckBox(rotulo, tbsDados);
    NovoCampo(TipoCampo::Marca, coluna, rotulo, parametro, k);
    return k;
}

// Only declares the list; RetornaDados fills it when the window is shown. The query has to return
// the columns "chave" and "texto". With nuloSeVazio set, key 0 is written as null.
QComboBox *TfrmCad_SP::CampoLista(const QString &coluna, const QString &rotulo, const QString &sqlChaveTexto,
                                  const QString &textoVazio, const QString &parametro)
{
    auto *cbb = new QComboBox(tbsDados);
    CampoCadastro &c = NovoCampo(TipoCampo::Lista, coluna, rotulo, parametro, cbb);
    c.listaSql = sqlChaveTexto;
    c.listaVazio = textoVazio;
    c.nuloSeVazio = true;
    return cbb;
}

QComboBox *TfrmCad_SP::CampoListaCadastro(const QString &coluna, const QString &rotulo, const QString &sqlChaveTexto,
                                          const QString &classeCadastro, const QString &textoVazio,
                                          const QString &parametro)
{
    auto *cbb = new QComboBox(tbsDados);
    auto *btn = new QToolButton(tbsDados);
    btn->setText(QStringLiteral("..."));
    btn->setObjectName(QStringLiteral("btn") + coluna);
    CampoCadastro &c = NovoCampo(TipoCampo::Lista, coluna, rotulo, parametro, cbb, btn);
    c.listaSql = sqlChaveTexto;
    c.listaVazio = textoVazio;
    c.nuloSeVazio = true;
    c.cadastro = classeCadastro;
    c.botao = btn;
    // Captures the column name rather than the reference c, which may no longer be valid once more
    // fields are declared.
    connect(btn, &QToolButton::clicked, this, [this, coluna] { EscolheNoCadastro(coluna); });
    return cbb;
}

QComboBox *TfrmCad_SP::CampoListaDependente(const QString &coluna, const QString &rotulo, const QString &sqlChaveTexto,
                                            const QString &origem, const QString &textoVazio, const QString &parametro)
{
    // Looked up before anything is created, so an undeclared source throws without leaving a
    // half-declared field behind.
    QWidget *fonte = CampoDescrito(origem).controle;   // declared before, or a logic error
    auto *cbb = new QComboBox(tbsDados);
    CampoCadastro &c = NovoCampo(TipoCampo::Lista, coluna, rotulo, parametro, cbb);
    c.listaSql = sqlChaveTexto;
    c.listaVazio = textoVazio;
    c.nuloSeVazio = true;
    c.dependeDe = origem;
    // Each kind of control reports a change through a different signal, so the source's type
    // decides the connection. When the source is itself rebuilt by MontaLista its signals are
    // held, and MontaLista calls AtualizaDependentes in their place.
    const auto segue = [this, origem] { AtualizaDependentes(origem); };
    if (auto *l = qobject_cast<QComboBox *>(fonte))
        connect(l, &QComboBox::currentIndexChanged, this, segue);
    else if (auto *e = qobject_cast<QLineEdit *>(fonte))
        connect(e, &QLineEdit::textChanged, this, segue);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(fonte))
        connect(m, &QPlainTextEdit::textChanged, this, segue);
    else if (auto *s = qobject_cast<QSpinBox *>(fonte))
        connect(s, &QSpinBox::valueChanged, this, segue);
    else if (auto *k = qobject_cast<QCheckBox *>(fonte))
        connect(k, &QCheckBox::toggled, this, segue);
    return cbb;
}

TDataEdt *TfrmCad_SP::CampoData(const QString &coluna, const QString &rotulo, const QString &parametro)
{
    auto *e = new TDataEdt(tbsDados);
    NovoCampo(TipoCampo::Data, coluna, rotulo, parametro, e);
    return e;
}

TFloatEdt *TfrmCad_SP::CampoDinheiro(const QString &coluna, const QString &rotulo, const QString &parametro)
{
    auto *e = new TFloatEdt(tbsDados);
    NovoCampo(TipoCampo::Dinheiro, coluna, rotulo, parametro, e);
    return e;
}

TIntegerEdt *TfrmCad_SP::CampoNumero(const QString &coluna, const QString &rotulo, const QString &parametro)
{
    auto *e = new TIntegerEdt(tbsDados);
    NovoCampo(TipoCampo::Numero, coluna, rotulo, parametro, e);
    return e;
}

TEscolhaCadastro *TfrmCad_SP::CampoEscolha(const QString &coluna, const QString &rotulo, const QString &classeCadastro,
                                           const QString &sqlTexto, const QString &parametro)
{
    auto *e = new TEscolhaCadastro(coluna, tbsDados);
    CampoCadastro &c = NovoCampo(TipoCampo::Escolha, coluna, rotulo, parametro, e);
    c.cadastro = classeCadastro;
    c.textoSql = sqlTexto;
    c.nuloSeVazio = true;
    c.botao = e->Botao;
    // The click arrives as a signal of the composite control and takes the same path as the button
    // of CampoListaCadastro.
    connect(e, &TEscolhaCadastro::EscolhaPedida, this, [this, coluna] { EscolheNoCadastro(coluna); });
    return e;
}

void TfrmCad_SP::CampoSistema(const QString &coluna, const QString &mensagemAltera, const QString &mensagemExclui,
                              const QString &parametro)
{
    // The hidden check box carries the flag from SetFields to ValorDoCampo, and the two messages
    // are kept for LinhaDoSistemaRecusada.
    CampoCadastro &c = NovoCampo(TipoCampo::Sistema, coluna, QString(), parametro, new QCheckBox(tbsDados));
    c.fixoAltera = mensagemAltera;
    c.fixoExclui = mensagemExclui;
}

// Shows a key with the text its query finds. A key of 0 or less runs no query and shows an empty
// text; a key whose row is not found keeps the key, also with an empty text.
void TfrmCad_SP::MostraEscolha(const CampoCadastro &c, int chave)
{
    QString texto;
    if (chave > 0) {
        db::Query q;
        q.setSQL(c.textoSql);
        q.bind(QStringLiteral("chave"), chave);
        q.open();
        if (!q.isEmpty())
            texto = q.fieldByName(QStringLiteral("texto")).asString().trimmed();
        q.close();
    }
    static_cast<TEscolhaCadastro *>(c.controle)->DefineEscolha(chave, texto);
}

// The first system field declared decides, and a screen without one refuses nothing. An empty or
// closed list is not refused either, as there is no row to protect.
bool TfrmCad_SP::LinhaDoSistemaRecusada(bool exclui)
{
    for (const CampoCadastro &c : std::as_const(Campos)) {
        if (c.tipo != TipoCampo::Sistema)
            continue;
        if (!QRY.active() || QRY.isEmpty())
            return false;
        // The flag must come from the row under the grid's cursor, so QRY is brought to that row
        // before it is read.
        dbg->syncCurrentRow();
        if (QRY.eof() || !QRY.fieldByName(c.coluna).asBoolean())
            return false;
        Local->MSG_OK(exclui ? c.fixoExclui : c.fixoAltera, true);
        return true;
    }
    return false;
}

// Rebuilds one list around a wanted key. The key chosen before is remembered, so the lists
// depending on this one are rebuilt only when the choice really moved.
void TfrmCad_SP::MontaLista(const CampoCadastro &c, int chave)
{
    auto *cbb = static_cast<QComboBox *>(c.controle);
    const int antes = ui::CbbChaveEscolhida(cbb);
    QVariantMap params;
    // The parameter carries the source column's name: a list depending on idEstado has :idEstado
    // in its query, bound to that field's current value.
    if (!c.dependeDe.isEmpty())
        params.insert(c.dependeDe, ValorDoCampo(CampoDescrito(c.dependeDe)));
    // A list may keep its current row listed when the query would leave it out (a deactivated one).
    if (c.listaSql.contains(QLatin1String(":atual")))
        params.insert(QStringLiteral("atual"), chave);
    {
        // Without this, clearing and refilling the box would emit currentIndexChanged along the
        // way and rebuild the dependent lists for passing states.
        const QSignalBlocker b(cbb);
        ui::MontaCbbNaChave(cbb, c.listaSql, QStringLiteral("chave"), QStringLiteral("texto"), c.listaVazio, chave, params);
    }
    if (ui::CbbChaveEscolhida(cbb) != antes)
        AtualizaDependentes(c.coluna);
}

// Passes each dependent list its own current key, so the choice survives when the new rows still
// have it. Through MontaLista the change runs down a chain: a new country rebuilds the states and,
// if the chosen state changes, the cities too.
void TfrmCad_SP::AtualizaDependentes(const QString &origem)
{
    for (const CampoCadastro &c : std::as_const(Campos))
        if (c.dependeDe == origem)
            MontaLista(c, ui::CbbChaveEscolhida(static_cast<QComboBox *>(c.controle)));
}

void TfrmCad_SP::EscolheNoCadastro(const QString &coluna)
{
    const CampoCadastro &c = CampoDescrito(coluna);
    const int escolhido = AbreSeletor(c.cadastro, this);
    if (escolhido <= 0)   // a cancel leaves the list and its choice as they were
        return;
    // Both kinds of field share the picker; one shows a key and its text, the other rebuilds its
    // list so that a row just registered there can appear in it.
    if (c.tipo == TipoCampo::Escolha)
        MostraEscolha(c, escolhido);
    else
        MontaLista(c, escolhido);
}

// Finds a field by the exact column name, upper and lower case included. An unknown name is a
// programming mistake and throws, rather than giving a field that would be ignored.
CampoCadastro &TfrmCad_SP::CampoDescrito(const QString &coluna)
{
    for (CampoCadastro &c : Campos)
        if (c.coluna == coluna)
            return c;
    throw std::logic_error("campo não declarado: " + coluna.toStdString());
}

void TfrmCad_SP::AdicionaColunaGrade(const QString &campo, const QString &titulo, int largura, int formato)
{
    // Only recorded here; SetVisible creates the grid columns from this list in the order
    // declared.
    ColunasGrade.append({campo, titulo, largura, formato});
}

void TfrmCad_SP::AdicionaBusca(const QString &titulo, const QString &condicao)
{
    // Buscas and the combo box grow together, because CondicaoBusca uses the selected position as
    // an index into Buscas. An item added to the box by other means would shift the conditions.
    Buscas.append({titulo, condicao});
    cmbLocalizaPor->addItem(titulo);
}

void TfrmCad_SP::AdicionaBuscaPorColuna(const QString &titulo, const QString &coluna)
{
    // For column nome the condition is "fnSemAcento(nome) ilike fnSemAcento(:texto)". The column
    // name goes into the SQL as it stands, while the typed text is bound as a parameter.
    AdicionaBusca(titulo, QStringLiteral("fnSemAcento(%1) ilike fnSemAcento(:texto)").arg(coluna));
}

// Reads the column lengths once per window and puts them on the text fields. FormShow and
// ValidaCampos both call it; after the first reading it returns at once.
void TfrmCad_SP::LeTamanhos()
{
    if (TamanhosLidos || !Descrito() || TabelaPrincipal().isEmpty())
        return;
    TamanhosLidos = true;
    const QHash<QString, int> tamanhos = ui::TamanhosDasColunas(TabelaPrincipal());
    for (CampoCadastro &c : Campos) {
        if (c.tipo != TipoCampo::Texto && c.tipo != TipoCampo::Memo)
            continue;
        // Names are looked up in lower case. A column that is not found gives 0, which means no
        // limit here and in ValidaCampos.
        c.tamanho = tamanhos.value(c.coluna.toLower());
        auto *e = qobject_cast<QLineEdit *>(c.controle);
        // A mask already fixes the length of what can be typed, so a masked field gets no length
        // validator.
        if (e && !c.mascara.isEmpty())
            e->setInputMask(c.mascara);
        else if (e && c.tamanho > 0)
            e->setValidator(new LimiteDoTexto(c.tamanho, e));
    }
}

QString TfrmCad_SP::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    // Also covers -1, an empty combo box: no condition is returned and no parameter is added, so
    // the search filters nothing.
    if (item < 0 || item >= Buscas.size())
        return QString();
    params.insert(QStringLiteral("texto"), db::LikeContem(texto));
    return Buscas.at(item).condicao;
}

// Writes the described screen's select from the mode, the search box and the fixed filter, without
// opening QRY. For table clientes with key id and field nome, browsing gives "select id, nome from
// clientes where 1 = 1 order by nome limit 100"; altering key 7 adds "and (id = :chave)" with 7
// bound.
void TfrmCad_SP::MontaQry(bool PreencherCampos)
{
    if (!Descrito())
        return;
    const TOperacao op = GetOp();
    QString sql = SelectDescrito;
    if (sql.isEmpty()) {
        QStringList colunas{ChaveDescrita};
        for (const CampoCadastro &c : std::as_const(Campos))
            colunas << c.coluna;
        colunas << ColunasExtras;
        // The key or an extra column may also be declared as a field, and it should be selected
        // only once.
        colunas.removeDuplicates();
        sql = QStringLiteral("select %1 from %2 where 1 = 1").arg(colunas.join(QStringLiteral(", ")), TabelaPrincipal());
    }
    QVariantMap params;
    QStringList filtros;
    // FiltroFixo may add its own values to params, which are bound together with the others at the
    // end.
    const QString fixo = FiltroFixo(params);
    if (!fixo.isEmpty())
        filtros << fixo;
    // While a record is typed or has just been saved, the list is narrowed to that one key.
    const bool porChave = op == TOperacao::i || op == TOperacao::u || PreencherCampos;
    if (porChave) {
        filtros << QStringLiteral("%1 = :chave").arg(ChaveDescrita);
        params.insert(QStringLiteral("chave"), ChaveID);
    }
    const bool buscando = op == TOperacao::l;
    // The saved row is shown even when the search text would leave it out.
    if (buscando || (FiltraSempre && !porChave)) {
        const QString c = CondicaoBusca(cmbLocalizaPor->currentIndex(), EdtTextoLocaliza->text().trimmed(), params);
        if (!c.isEmpty())
            filtros << c;
    }
    // The parentheses keep a condition such as "a = 1 or b = 2" from loosening the filters beside
    // it. A SelectDescrito must already end in a where clause, as "and" is appended to it.
    for (const QString &f : std::as_const(filtros))
        sql += QStringLiteral(" and (%1)").arg(f);
    QString ordem = OrdemDescrita;
    if (ordem.isEmpty())
        ordem = Campos.isEmpty() ? ChaveDescrita : Campos.first().coluna;
    sql += QStringLiteral(" order by ") + ordem;
    // A search shows every match; the limit applies to the other modes, and 0 switches it off.
    if (!buscando && LimiteDescrito > 0)
        sql += QStringLiteral(" limit %1").arg(LimiteDescrito);
    // Drops the values of the previous query, such as a :texto that the new SQL no longer names.
    QRY.clearParams();
    QRY.setSQL(sql);
    QRY.bind(params);
}

// Fills the described lists when the window is shown, with key 0 because no record is loaded yet.
void TfrmCad_SP::RetornaDados()
{
    // In the order declared, so a list that depends on another is filled after it.
    for (const CampoCadastro &c : std::as_const(Campos))
        if (c.tipo == TipoCampo::Lista && !c.listaSql.isEmpty())
            MontaLista(c, 0);
}

void TfrmCad_SP::SetVisible()
{
    if (ColunasGrade.isEmpty())
        return;
    // Runs after each list rebuild, so the old columns go first or they would pile up. A screen
    // without described columns returns above and keeps its grid as it is.
    dbg->clearColumns();
    for (const ColunaCadastro &c : std::as_const(ColunasGrade))
        ui::AdicionaColuna(c.campo, c.titulo, c.largura, dbg, c.formato);
    dbg->refresh();
}

// Turns a control's content into the value that is written, used for the procedures' parameters,
// the dependent lists' queries and the length check.
QVariant TfrmCad_SP::ValorDoCampo(const CampoCadastro &c) const
{
    switch (c.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo: {
        // Trimming comes first, then the digit filter, then the test for empty: with soDigitos
        // "12.345-6" becomes "123456", and "--" becomes empty and so null when nuloSeVazio is set.
        QString t = c.apara ? textoDoCampo(c).trimmed() : textoDoCampo(c);
        if (c.soDigitos)
            t.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        if (c.nuloSeVazio && t.trimmed().isEmpty())
            return QVariant();
        return t;
    }
    case TipoCampo::Inteiro:
        return static_cast<QSpinBox *>(c.controle)->value();
    case TipoCampo::Marca:
        return static_cast<QCheckBox *>(c.controle)->isChecked();
    case TipoCampo::Lista: {
        const int k = ui::CbbChaveEscolhida(static_cast<QComboBox *>(c.controle));
        // Key 0 means no choice; it is written as null, or as 0 when nuloSeVazio is off.
        return c.nuloSeVazio && k == 0 ? QVariant() : QVariant(k);
    }
    case TipoCampo::Data: {
        const auto *d = static_cast<const TDataEdt *>(c.controle);
        // An empty date is a null that still carries the date type.
        return d->Vazia() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(d->Data());
    }
    case TipoCampo::Dinheiro:
        // The control works with a double, so the amount passes through Dinheiro before it is
        // written.
        return util::Dinheiro::deDouble(static_cast<const TFloatEdt *>(c.controle)->Valor()).paraVariant();
    case TipoCampo::Escolha: {
        const int k = static_cast<const TEscolhaCadastro *>(c.controle)->Chave();
        return c.nuloSeVazio && k == 0 ? QVariant() : QVariant(k);
    }
    case TipoCampo::Sistema:
        return static_cast<QCheckBox *>(c.controle)->isChecked();
    case TipoCampo::Numero:
        return static_cast<const TIntegerEdt *>(c.controle)->Valor();
    }
    return QVariant();
}

// Rebuilds a procedure's parameters from scratch with the values the controls hold at this moment,
// so it has to run at saving time. The key is declared without a value, and SetUpdate and
// SetDelete set it afterwards. A delete passes comCampos false and sends only the key and
// "Retorno".
void TfrmCad_SP::DeclaraParametros(db::StoredProc &sp, db::ParamDir chave, bool comCampos, db::ParamDir retorno)
{
    sp.clearParams();
    sp.addParam(ChaveDescrita, chave);
    if (comCampos) {
        for (const CampoCadastro &c : std::as_const(Campos))
            if (!c.parametro.isEmpty())
                sp.addParam(c.parametro, db::ParamDir::In, ValorDoCampo(c));
        for (const auto &[nome, valor] : std::as_const(ParametrosFixos))
            sp.addParam(nome, db::ParamDir::In, valor);
    }
    sp.addParam(QStringLiteral("Retorno"), retorno);
}

void TfrmCad_SP::SetInsert()
{
    if (Descrito())
        DeclaraParametros(SPI, DirecaoChaveInclusao, true, DirecaoRetornoInclusao);
}

void TfrmCad_SP::SetUpdate()
{
    if (!Descrito())
        return;
    DeclaraParametros(SPU, db::ParamDir::In, true);
    // Has to follow DeclaraParametros, which clears any value set before it.
    SPU.setParam(ChaveDescrita, ChaveID);
}

void TfrmCad_SP::SetDelete()
{
    if (!Descrito())
        return;
    DeclaraParametros(SPD, db::ParamDir::In, false);
    SPD.setParam(ChaveDescrita, ChaveID);
}

void TfrmCad_SP::SetKey()
{
    // Valid only once SPI has run; tbtGravaClick puts the old key back if the save then fails.
    if (Descrito())
        ChaveID = SPI.param(ChaveDescrita).toInt();
}

// Loads the data page from QRY's current row. The query must return the key and each declared
// column. With no current row, both the page and ChaveID stay as they were.
void TfrmCad_SP::SetFields()
{
    if (!Descrito() || QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(ChaveDescrita).asInteger();
    // The declared order matters: selecting a source's item emits its change signal, which
    // rebuilds the dependent list before that list's own key is selected a few fields later.
    for (const CampoCadastro &c : std::as_const(Campos)) {
        const db::Field f = QRY.fieldByName(c.coluna);
        switch (c.tipo) {
        case TipoCampo::Texto:
            static_cast<QLineEdit *>(c.controle)->setText(c.apara ? f.asString().trimmed() : f.asString());
            break;
        case TipoCampo::Memo:
            static_cast<QPlainTextEdit *>(c.controle)->setPlainText(f.asString());
            break;
        case TipoCampo::Inteiro:
            static_cast<QSpinBox *>(c.controle)->setValue(f.asInteger());
            break;
        case TipoCampo::Marca:
            static_cast<QCheckBox *>(c.controle)->setChecked(f.asBoolean());
            break;
        case TipoCampo::Lista: {
            auto *cbb = static_cast<QComboBox *>(c.controle);
            // A query with :atual depends on the row being loaded, so it runs again for each
            // record before the key is looked up.
            if (c.listaSql.contains(QLatin1String(":atual")))
                MontaLista(c, f.asInteger());
            const int i = cbb->findData(f.asInteger());
            // A key missing from the list selects nothing or, if the list has an empty text, its
            // first item.
            cbb->setCurrentIndex(i >= 0 ? i : (c.listaVazio.isEmpty() ? -1 : 0));
            break;
        }
        case TipoCampo::Data:
            static_cast<TDataEdt *>(c.controle)->setData(f.isNull() ? QDate() : f.asDate());
            break;
        case TipoCampo::Dinheiro:
            static_cast<TFloatEdt *>(c.controle)->setValor(util::Dinheiro::deVariant(f.value()).paraDouble());
            break;
        case TipoCampo::Escolha:
            // A null column becomes key 0, which MostraEscolha shows as empty without running a
            // query.
            MostraEscolha(c, f.isNull() ? 0 : f.asInteger());
            break;
        case TipoCampo::Sistema:
            static_cast<QCheckBox *>(c.controle)->setChecked(f.asBoolean());
            break;
        case TipoCampo::Numero:
            static_cast<TIntegerEdt *>(c.controle)->setValor(f.asInteger());
            break;
        }
    }
}

// Runs after Limpa when a new record starts, and touches only the list fields.
void TfrmCad_SP::LimpaDescritos()
{
    for (const CampoCadastro &c : std::as_const(Campos)) {
        if (c.tipo != TipoCampo::Lista)
            continue;
        // Key 0 drops the row that was listed only because the previous record used it.
        if (c.listaSql.contains(QLatin1String(":atual")))
            MontaLista(c, 0);
        // Follows the rebuild, which makes a selection of its own; -1 leaves the box blank until
        // the user chooses.
        if (c.nadaAoIncluir)
            static_cast<QComboBox *>(c.controle)->setCurrentIndex(-1);
    }
}

void TfrmCad_SP::Foco()
{
    if (Campos.isEmpty())
        return;
    QWidget *w = Campos.first().controle;
    w->setFocus();
    // Selecting the whole text lets the first key typed replace it.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
}

// Checks the fields in the order declared and stops at the first problem, telling the user and
// focusing that field. tbtGravaClick calls it before the transaction starts, so a false leaves the
// database untouched and the mode as it was.
bool TfrmCad_SP::ValidaCampos()
{
    LeTamanhos();
    for (const CampoCadastro &c : std::as_const(Campos)) {
        bool vazio = false;
        switch (c.tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo:
            vazio = textoDoCampo(c).trimmed().isEmpty();
            break;
        case TipoCampo::Lista:
            vazio = ui::CbbChaveEscolhida(static_cast<QComboBox *>(c.controle)) == 0;
            break;
        case TipoCampo::Data:
            vazio = static_cast<TDataEdt *>(c.controle)->Vazia();
            break;
        case TipoCampo::Escolha:
            vazio = static_cast<TEscolhaCadastro *>(c.controle)->Chave() == 0;
            break;
        // Numbers, amounts and check boxes always hold a value, so they never count as empty, even
        // when obrigatorio is set.
        default:
            break;
        }
        QString msg;
        // obrigatorio is both the switch and the message: an empty string makes the field
        // optional. One message is chosen per field, with a missing value tested before an invalid
        // date and that before the length. The length is measured on the value to be written, so
        // "123.456" with soDigitos counts as 6 characters and not 7.
        if (vazio && !c.obrigatorio.isEmpty())
            msg = c.obrigatorio;
        else if (c.tipo == TipoCampo::Data && !static_cast<TDataEdt *>(c.controle)->Valida())
            msg = QStringLiteral("A data digitada no campo '%1' é inválida!").arg(c.rotulo);
        else if (c.tamanho > 0 && ValorDoCampo(c).toString().size() > c.tamanho)
            msg = QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(c.rotulo).arg(c.tamanho);
        if (!msg.isEmpty()) {
            Local->MSG_OK(msg, true);
            c.controle->setFocus();
            return false;
        }
    }
    return true;
}
